#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class TGeral;

// The project's web server stand-in (tools/webstandin) running on 127.0.0.1
// for one test: started on a free port in the constructor, killed in the
// destructor. Its site root is a temporary folder unless one is given.
//
//   TServidorWeb web;
//   web.configura(amb.sessao());            // Config.ini [Web] Host -> the stand-in
//   web.poeArquivo("ArquivosAnexados/Velto/Objetivo/a b.pdf", "...");
//   ... the code under test ...
//   QTRY_COMPARE(web.requisicoes().size(), 1);
class TServidorWeb {
public:
    // One request as the stand-in saw it.
    struct Requisicao {
        QString metodo;
        QString alvo;   // the request target exactly as sent (still percent-encoded)
        int status = 0; // the status answered
        QMap<QString, QString> cabecalhos; // names in lower case
        struct Parte {
            QString nome, arquivo, tipo, valor;
            qint64 tamanho = 0;
            bool ehArquivo = false;
        };
        QList<Parte> partes; // multipart form parts, in the order sent
        QString campo(const QString &nome) const;
        QStringList nomesDasPartes() const;
    };

    explicit TServidorWeb(const QString &raiz = {});
    ~TServidorWeb();
    TServidorWeb(const TServidorWeb &) = delete;
    TServidorWeb &operator=(const TServidorWeb &) = delete;

    bool ativo() const { return m_porta != 0; }
    QString erro() const { return m_erro; }
    quint16 porta() const { return m_porta; }
    QString host() const; // "127.0.0.1:<port>"
    QString endereco(const QString &caminho) const; // "http://127.0.0.1:<port>" + caminho
    QString raiz() const { return m_raiz; }

    // Points the session's web host (Config.ini [Web] Host) at the stand-in.
    void configura(TGeral &sessao) const;

    // Files under the site root (paths relative to it).
    QString caminho(const QString &relativo) const;
    void poeArquivo(const QString &relativo, const QByteArray &conteudo) const;
    bool existe(const QString &relativo) const;
    QByteArray conteudo(const QString &relativo) const;

    // The requests answered so far (reads what the stand-in has printed; use
    // with QTRY_* since its output may trail the answer by a moment).
    QList<Requisicao> requisicoes();
    void limpaRequisicoes();

private:
    void leSaida();

    QTemporaryDir m_dirProprio;
    QString m_raiz;
    QProcess m_processo;
    quint16 m_porta = 0;
    QString m_erro;
    QByteArray m_pendente;
    QList<Requisicao> m_requisicoes;
};
