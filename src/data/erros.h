#pragma once
#include <QString>
#include <stdexcept>

// Errors are exceptions. Anything that escapes an event handler reaches the
// application-wide handler, which shows "ACONTECEU UM ERRO: " + message.
class ErroVelto : public std::runtime_error {
public:
    explicit ErroVelto(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    const QString &mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// A database error: the server's message plus the statement that failed (the
// statement is for diagnosis only and is never shown with bound values).
class ErroBanco : public ErroVelto {
public:
    ErroBanco(const QString &mensagem, const QString &sql = {})
        : ErroVelto(mensagem), m_sql(sql) {}
    const QString &sql() const { return m_sql; }

private:
    QString m_sql;
};
