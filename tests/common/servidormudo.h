#pragma once
#include <QList>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

// A server on 127.0.0.1 that accepts every connection and never says a
// word: what a store behind a stuck proxy or a hung process looks like to a
// client. Connections are accepted on the test's thread, so they are counted
// while the code under test runs its local event loop; they stay open until
// the server goes.
//
//   TServidorMudo mudo;
//   config.endpoint = mudo.endpoint();
//   ... the code under test waits and gives up ...
//   QCOMPARE(mudo.conexoes(), 1);
class TServidorMudo {
public:
    TServidorMudo()
    {
        m_servidor.listen(QHostAddress::LocalHost);
        QObject::connect(&m_servidor, &QTcpServer::newConnection, &m_servidor, [this] {
            while (QTcpSocket *s = m_servidor.nextPendingConnection())
                m_aceitas << s;
        });
    }
    TServidorMudo(const TServidorMudo &) = delete;
    TServidorMudo &operator=(const TServidorMudo &) = delete;

    bool ativo() const { return m_servidor.isListening(); }
    quint16 porta() const { return m_servidor.serverPort(); }
    QString endpoint() const { return QStringLiteral("http://127.0.0.1:%1").arg(porta()); }
    // Connections accepted so far.
    int conexoes() const { return int(m_aceitas.size()); }

private:
    QTcpServer m_servidor;
    QList<QTcpSocket *> m_aceitas; // children of m_servidor
};
