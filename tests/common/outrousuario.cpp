/*
 * Plays a second user on the test's database and drives an editor through four conflict scenarios.
 * TOutroUsuario opens its own named Qt connection with the data module's configuration and runs
 * single statements on it. ExecutaCenarioDeConflito opens the editor on a stored row and lets that
 * second connection update or delete the row. It then saves through the editor, with answers
 * queued in the scripted services, and checks the messages, the dialog and the stored row.
 */
#include "outrousuario.h"

#include "ambiente.h"
#include "data/embedded/bancoembutido.h"
#include "data/erros.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

// Numbers the connection names so each instance registers a distinct one with QSqlDatabase:
// "outro-usuario-1", then "outro-usuario-2".
int g_conexoes = 0;

enum class Cenario { SemOutraGravacao, AlteradoRecarrega, AlteradoMantem, Excluido };

// Compared word for word with the texts the scripted services recorded, so they must match the
// program's messages exactly.
const QString Alterado = QStringLiteral("Este registro foi alterado por outro usuário depois que você o abriu. Nada foi "
                                        "gravado.\n\nDeseja recarregá-lo? As suas alterações serão descartadas.");
const QString Excluido = QStringLiteral("Este registro foi excluído por outro usuário. Nada foi gravado.");

} // namespace

TOutroUsuario::TOutroUsuario(TAmbienteTeste &amb) : m_conexao(QStringLiteral("outro-usuario-%1").arg(++g_conexoes))
{
    try {
        TBancoEmbutido::abre(m_conexao, amb.dm().config(), &amb.dm());
    } catch (const ErroVelto &e) {
        // Only records the failure; the object is still built.
        QTest::qFail(qPrintable(QStringLiteral("a segunda conexão não abriu: ") + e.mensagem()), __FILE__, __LINE__);
    }
}

TOutroUsuario::~TOutroUsuario()
{
    // false fetches the connection without opening it again; it is closed before removeDatabase
    // drops the name.
    QSqlDatabase::database(m_conexao, false).close();
    QSqlDatabase::removeDatabase(m_conexao);
}

int TOutroUsuario::executa(const QString &sql, const QVariantMap &valores)
{
    QSqlQuery q(QSqlDatabase::database(m_conexao, false));
    if (q.prepare(sql)) {
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            q.bindValue(u':' + it.key(), it.value());
        if (q.exec())
            return q.numRowsAffected();
    }
    QTest::qFail(qPrintable(sql + QStringLiteral(": ") + q.lastError().text()), __FILE__, __LINE__);
    return -1;
}

void ColunaCenariosDeConflito()
{
    QTest::addColumn<int>("cenario");
    QTest::newRow("sem outra gravação") << int(Cenario::SemOutraGravacao);
    QTest::newRow("alterado, recarregar") << int(Cenario::AlteradoRecarrega);
    QTest::newRow("alterado, manter") << int(Cenario::AlteradoMantem);
    QTest::newRow("excluído") << int(Cenario::Excluido);
}

void ExecutaCenarioDeConflito(TAmbienteTeste &amb, const TEditorEmConflito &e, int id)
{
    QFETCH(int, cenario);
    const Cenario c = Cenario(cenario);
    // "coluna|outraColuna" as stored; empty when the row is gone.
    auto gravado = [&] {
        // Built like tela's "coluna|outraColuna" so the two compare directly; with the row deleted
        // no row comes back and toString gives "".
        return amb.valor(QStringLiteral("SELECT %1 || '|' || %2 FROM %3 WHERE %4 = :id")
                             .arg(e.coluna, e.outraColuna, e.tabela, e.chave),
                         {{QStringLiteral("id"), id}})
            .toString();
    };
    std::unique_ptr<QDialog> d = e.abre(id);
    QVERIFY(d->isVisible());
    // The editor shows the stored row.
    QCOMPARE(e.tela(d.get()), gravado());
    e.digita(d.get(), QStringLiteral("MINHA"));
    const QString digitado = e.tela(d.get());

    QString depoisDoOutro = gravado();
    if (c != Cenario::SemOutraGravacao) {
        // Scoped to this block, so the second connection is closed again before the editor saves.
        TOutroUsuario outro(amb);
        const QVariantMap chave{{QStringLiteral("id"), id}};
        if (c == Cenario::Excluido)
            QCOMPARE(outro.executa(QStringLiteral("DELETE FROM %1 WHERE %2 = :id").arg(e.tabela, e.chave), chave), 1);
        else
            QCOMPARE(outro.executa(QStringLiteral("UPDATE %1 SET %2 = :valor WHERE %3 = :id")
                                       .arg(e.tabela, e.outraColuna, e.chave),
                                   {{QStringLiteral("id"), id}, {QStringLiteral("valor"), e.valorDoOutro}}),
                     1);
        depoisDoOutro = gravado();
    }

    // Queued before salva because the question is asked inside it; an answer nobody asks for stays
    // queued until limpa.
    amb.servicos().respostas.enqueue(c == Cenario::AlteradoMantem ? IServicos::mrNo : IServicos::mrYes);
    e.salva(d.get());
    if (c == Cenario::SemOutraGravacao) {
        QCOMPARE(amb.servicos().textos(), QStringList());
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(gravado(), digitado);
        return;
    }
    // Nothing written over the other user's save; the user is told.
    QCOMPARE(amb.servicos().textos(), QStringList{c == Cenario::Excluido ? Excluido : Alterado});
    QVERIFY(d->isVisible());
    QCOMPARE(gravado(), depoisDoOutro);
    // Yes: the stored record; No (or nothing to reload): the input as typed.
    QCOMPARE(e.tela(d.get()), c == Cenario::AlteradoRecarrega ? depoisDoOutro : digitado);

    // The next save: over the record shown again, or refused once more.
    amb.servicos().limpa();
    // The second save's answer; in the reload scenario no question is expected at all.
    amb.servicos().respostas.enqueue(IServicos::mrNo);
    e.digita(d.get(), QStringLiteral("DEPOIS"));
    const QString segundo = e.tela(d.get());
    e.salva(d.get());
    if (c == Cenario::AlteradoRecarrega) {
        QCOMPARE(amb.servicos().textos(), QStringList());
        QVERIFY(!d->isVisible());
        QCOMPARE(gravado(), segundo);
    } else {
        QCOMPARE(amb.servicos().textos(), QStringList{c == Cenario::Excluido ? Excluido : Alterado});
        QVERIFY(d->isVisible());
        QCOMPARE(gravado(), depoisDoOutro);
    }
}
