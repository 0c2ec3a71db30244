#pragma once
#include <QByteArray>
#include <QDir>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP/1.1 server that keeps the contract of the group's web server
// for tests and demo runs:
//   POST /adm/Upload.aspx        multipart form: File, nmArquivo, dsCaminho,
//                                sgOperacao ("I" stores File as dsCaminho/nmArquivo
//                                under the root, "D" deletes it)
//   GET  /ArquivosAnexados/...   the stored files (path percent-decoded)
//   GET  /lento/ArquivosAnexados/...  the same, sent in 8 pieces 50 ms apart
//                                (so that a client sees several progress steps)
//   GET  /Portal                 a small page
//   GET  /erro/<status>          answers with that status
//   GET  /erro/interrompe        announces a body and closes half-way
//   GET  /erro/silencio          never answers
// A path that leaves the root ("..", absolute, drive letters) gets 403, a
// missing file 404. Every request is written to stdout as one line
// "REQ " + JSON (method, target, status, headers, form parts) for the tests.
class TServidorSubstituto : public QObject {
    Q_OBJECT
public:
    TServidorSubstituto(const QString &raiz, QObject *parent = nullptr);
    bool escuta(const QString &endereco, quint16 porta);
    quint16 porta() const { return m_tcp.serverPort(); }

    struct Parte {
        QString nome;
        QString nomeArquivo;
        QByteArray tipo;
        QByteArray dados;
        bool arquivo = false;
    };
    struct Pedido {
        QByteArray metodo;
        QByteArray alvo;
        QMap<QByteArray, QByteArray> cabecalhos; // names in lower case
        QByteArray corpo;
        QList<Parte> partes;
    };
    struct Resposta {
        int status = 200;
        QByteArray tipo = "text/plain; charset=utf-8";
        QByteArray corpo;
        enum class Modo { Normal, Interrompe, Silencio, Lento } modo = Modo::Normal;
    };

private:
    void novaConexao();
    Resposta atende(Pedido &pedido);
    Resposta upload(Pedido &pedido);
    Resposta arquivo(const QByteArray &caminho);
    // Joins path segments under the root; false when one leaves it.
    bool dentroDaRaiz(const QString &relativo, QString *absoluto) const;
    void registra(const Pedido &pedido, const Resposta &resposta);

    QTcpServer m_tcp;
    QDir m_raiz;
};
