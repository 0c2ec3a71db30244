#pragma once
#include "sprints/armazenamentos3.h"

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TGeral;

// An S3 store for one test on 127.0.0.1: tools/s3front (installed into the
// build tree by the s3front_instala fixture) checks every request's AWS
// Signature Version 4 with @smithy/signature-v4 for the one test account
// below and refuses mismatches with 403; the requests it accepts go on to
// s3rver, which keeps the objects in a temporary folder. Both run in one node
// process, started on free ports in the constructor and killed in the
// destructor; it ends by itself when its standard input closes, so a test
// that crashes leaves nothing running.
//
//   TServidorS3 s3;
//   QVERIFY2(s3.ativo(), qPrintable(s3.erro()));
//   s3.configura(amb.sessao());             // Instalacao.ini [ArmazenamentoS3]
//   ... the code under test ...
//   QTRY_COMPARE(s3.requisicoes().size(), 3);
class TServidorS3 {
public:
    static constexpr const char *ChaveAcesso = "AKIAVELTOTESTE000001";               // 20 characters
    static constexpr const char *ChaveSecreta = "VeltoTeste/Segredo+0123456789abcdefABCDE"; // 40 characters
    static constexpr const char *BucketPadrao = "velto-anexos";

    struct Opcoes {
        // A least-privilege account: listing the buckets and creating one are refused.
        bool negarBuckets = false;
        // Buckets that exist from the start.
        QStringList buckets;
    };
    // One request as the front answered it.
    struct Requisicao {
        QString metodo;
        QString caminho; // as sent, still percent-encoded
        int status = 0;
        QString codigo;  // S3's error code of a refusal by the front
    };

    TServidorS3();
    explicit TServidorS3(Opcoes opcoes);
    ~TServidorS3();
    TServidorS3(const TServidorS3 &) = delete;
    TServidorS3 &operator=(const TServidorS3 &) = delete;

    bool ativo() const { return m_porta != 0; }
    QString erro() const { return m_erro; }
    quint16 porta() const { return m_porta; }
    QString endpoint() const; // "http://127.0.0.1:<port>"

    // The settings that reach this store with the test account (or another secret).
    TConfigS3 config(const QString &bucket = QString::fromLatin1(BucketPadrao),
                     const QString &segredo = QString::fromLatin1(ChaveSecreta)) const;
    // Writes them into the session's Instalacao.ini.
    void configura(TGeral &sessao, const QString &bucket = QString::fromLatin1(BucketPadrao),
                   const QString &segredo = QString::fromLatin1(ChaveSecreta)) const;

    QList<Requisicao> requisicoes();
    void limpaRequisicoes();

private:
    void leSaida();

    QTemporaryDir m_dir;
    QProcess m_processo;
    quint16 m_porta = 0;
    QString m_erro;
    QByteArray m_pendente;
    QList<Requisicao> m_requisicoes;
};
