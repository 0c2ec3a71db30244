/*
 * Gives the program's clock as the local clock plus a millisecond offset. A frozen moment, when
 * valid, wins over the offset in every method.
 */
#include "data/servicos.h"

#include <QFileInfo>

QDateTime TRelogio::agora() const
{
    if (m_fixo.isValid())
        return m_fixo;
    return QDateTime::currentDateTime().addMSecs(m_deslocamentoMs);
}

void TRelogio::sincroniza(const QDateTime &servidor)
{
    // A frozen clock ignores the server, so a test's fixed moment survives a login.
    if (!servidor.isValid() || m_fixo.isValid())
        return;
    // Example: local 10:00:00 and server 10:00:05 give an offset of 5000 ms.
    m_deslocamentoMs = QDateTime::currentDateTime().msecsTo(servidor);
}

void TRelogio::fixa(const QDateTime &momento)
{
    m_fixo = momento;
}

void TRelogio::avanca(qint64 milissegundos)
{
    if (m_fixo.isValid())
        m_fixo = m_fixo.addMSecs(milissegundos);
    else
        m_deslocamentoMs += milissegundos;
}

void TRelogio::fixaFusoDoSistema()
{
#if defined(Q_OS_LINUX)
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
#endif
}
