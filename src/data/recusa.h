#pragma once
#include <QString>
#include <QStringList>

// A write or delete the database refused, told in Portuguese: the one place
// that reads the refusals of both backends (the embedded engine's "UNIQUE
// constraint failed: t.c", "FOREIGN KEY constraint failed"...; SQL Server's
// errors 2627, 2601, 547 and 515, in English or Portuguese) and words them
// for the user. Procedures' rejection texts, database errors and the record
// forms' failure messages all come through here, so no engine text reaches a
// window.
//
//   TRecusa r = TRecusa::Le(textoDoDriver, codigoNativo, {.procedimento = "SPDvltAtividade"});
//   if (r.existe()) ... r.mensagem() ...  // "Este registro está sendo usado por ..."
class TRecusa {
public:
    enum class Tipo {
        Nenhuma,     // the text is no refusal
        EmUso,       // a delete of a record other rows refer to
        Duplicado,   // a key or unique rule
        Obrigatorio, // a required column left empty
        Invalido,    // a check rule
        Ausente,     // a write that refers to a record that no longer exists
        Excluido,    // an update or delete that found no row
        Outra,       // another rule of the database
    };

    // What the caller knows about the refused statement; every field may be
    // empty. `sql` (the statement that failed) and `procedimento`
    // ("SPDvltAtividade3") tell a delete from a write and name the table
    // written, the statement first. The embedded engine's text does not say
    // which tables a broken foreign key joins: `chaveDe` (the tables whose
    // rows refer) and `chavePara` (the tables referred to) give them when the
    // caller found them.
    struct Contexto {
        QString procedimento;
        QString sql;
        QStringList chaveDe;
        QStringList chavePara;
    };

    TRecusa() = default;
    explicit TRecusa(Tipo tipo, const QStringList &tabelas = {}) : m_tipo(tipo), m_tabelas(tabelas) {}

    // Reads a driver's text; `codigoNativo` holds the corporate server's
    // error numbers (QODBC's native code; several may be listed).
    static TRecusa Le(const QString &texto, const QString &codigoNativo = {}, const Contexto &contexto = {});

    bool existe() const { return m_tipo != Tipo::Nenhuma; }
    Tipo tipo() const { return m_tipo; }
    // The tables the refusal names: those whose rows use the record (EmUso),
    // that of the record that is gone (Ausente), else the table written.
    QStringList tabelas() const { return m_tabelas; }
    // The sentence for the user; empty for Nenhuma.
    QString mensagem() const;

    // What a table holds, as the windows call it ("vltAtividadeRelacionada"
    // → "atividades relacionadas"); a procedure's name reaches its table
    // ("SPIvltAtividade3", "dbo.SPUproProtocolo_AlteraStatus;1"); empty when
    // the table is not one the program knows.
    static QString NomeDoCadastro(const QString &tabelaOuProcedimento);
    // The table a procedure writes ("SPIvltAtividade3" → "vltAtividade"),
    // by the naming rule; empty when the name does not follow it.
    static QString TabelaDoProcedimento(const QString &procedimento);

private:
    Tipo m_tipo = Tipo::Nenhuma;
    QStringList m_tabelas;
};
