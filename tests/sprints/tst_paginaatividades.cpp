/*
 * Tests the sprint activities page: rows are built from a fixed sprint with three sprint-protocols
 * and four activities, and then the list's order, grouping, colours, filters and actions are
 * checked against the database. Each test makes a fresh environment, logs in, runs FixturePagina,
 * and calls carrega on a page held by a throwaway parent before it reads lsvAtividades. Dialogs
 * are driven by registering a callback with AoAbrirModal before the action that opens them.
 * Prompts and messages go through the environment's services, where answers are queued and the
 * last message is read back.
 */
#include "ambiente.h"
#include "fixture_sprint.h"

#include "sprints/consultasescolha.h"
#include "sprints/editaatividadeprotocolo.h"
#include "sprints/paginaatividadessprint.h"
#include "ui/dataedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Eight-colour palette handed to carrega; an activity's IndiceCor indexes into it, so the
// background a row gets is Cores[IndiceCor].
const QList<QColor> Cores{QColor(0xDF, 0xF4, 0xFF), QColor(0xFF, 0xE8, 0xE8), QColor(0xDD, 0xFF, 0xEE),
                          QColor(0xFF, 0xFF, 0xD9), QColor(0xF8, 0xF0, 0xFF), QColor(0xFF, 0xEB, 0xD9),
                          QColor(0xE2, 0xE2, 0xC7), QColor(0xFF, 0xFF, 0xFF)};

// Sprint 901: protocols 9001 and 9002 of paulo (3, priorities 1, 2) and 9003
// of ana (4), with activities a1 a2 / b1 / c1.
struct Mundo {
    // Keys of the three sprint-protocol rows, as PoeNoSprint returned them, used to pick entries
    // in the protocol filter.
    int ps1 = 0, ps2 = 0, ps3 = 0;
};

// Builds the shared fixture on top of FixtureSprint and returns the sprint-protocol keys; activity
// a2 is the only one created with the true flag, which the tests read as already done.
Mundo FixturePagina(TAmbienteTeste &amb)
{
    FixtureSprint(amb);
    Mundo m;
    m.ps1 = PoeNoSprint(amb, 9001, 901, 3, 1);
    m.ps2 = PoeNoSprint(amb, 9002, 901, 3, 2);
    m.ps3 = PoeNoSprint(amb, 9003, 901, 4, 1);
    PoeAtividade(amb, m.ps1, QStringLiteral("a1"), 1, false, 1);
    PoeAtividade(amb, m.ps1, QStringLiteral("a2"), 2, true, 1);
    PoeAtividade(amb, m.ps2, QStringLiteral("b1"), 1, false, 1);
    PoeAtividade(amb, m.ps3, QStringLiteral("c1"), 1, false, 1);
    return m;
}

// Column 2 holds the activity description; the list is read in display order, so comparisons check
// order as well as content.
QStringList atividades(const QTreeWidget *l)
{
    QStringList r;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        r << l->topLevelItem(i)->text(2);
    return r;
}

// Sets both the current item and the selection, so the page finds the row whichever of the two it
// reads.
void seleciona(QTreeWidget *l, int linha)
{
    l->setCurrentItem(l->topLevelItem(linha));
    l->topLevelItem(linha)->setSelected(true);
}

// Returns -1 when no row carries that description, which the removal test relies on.
int indiceDe(const QTreeWidget *l, const QString &ds)
{
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        if (l->topLevelItem(i)->text(2) == ds)
            return i;
    return -1;
}

} // namespace

class TstPaginaAtividades : public QObject {
    Q_OBJECT
private slots:
    // Each expected channel is (c + 255) / 2 rounded half up, e.g. 0 gives 127.5, so 128; 1 gives
    // 128; 100 gives 177.5, so 178.
    void clareia_data()
    {
        QTest::addColumn<QColor>("cor");
        QTest::addColumn<QColor>("esperada");
        QTest::newRow("preto") << QColor(0, 0, 0) << QColor(128, 128, 128); // 127.5 rounds up
        QTest::newRow("branco") << QColor(255, 255, 255) << QColor(255, 255, 255);
        QTest::newRow("lima") << QColor(0x00, 0xFF, 0x00) << QColor(128, 255, 128);
        QTest::newRow("ímpar e par") << QColor(0xDF, 0xF4, 0xFF) << QColor(239, 250, 255); // 223→239, 244→249.5→250
        QTest::newRow("254") << QColor(254, 1, 100) << QColor(255, 128, 178); // 254.5→255, 128, 177.5→178
    }
    void clareia()
    {
        QFETCH(QColor, cor);
        QFETCH(QColor, esperada);
        QCOMPARE(TPaginaAtividadesSprint::Clareia(cor), esperada);
    }

    // The subject is upper-cased and cut or padded to 30 characters before the bar, so a
    // 40-character subject loses its last ten and a short one is filled with spaces.
    void textoDoFiltroDeProtocolo()
    {
        const QString longo = QStringLiteral("Assunto com quarenta caracteres exatos!!");
        QCOMPARE(longo.size(), 40);
        QCOMPARE(ConsultasEscolha::TextoProtocoloDaAba(125, longo, QStringLiteral("T")),
                 QStringLiteral("125  -  ASSUNTO COM QUARENTA CARACTERE  |   T"));
        QCOMPARE(ConsultasEscolha::TextoProtocoloDaAba(7, QStringLiteral("Redes"), QStringLiteral("Título")),
                 QStringLiteral("7  -  REDES                           |   Título"));
    }

    // Order, groups, alternate protocols and colours; filters.
    void lista()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        const Mundo m = FixturePagina(amb);
        QWidget pai;
        TPaginaAtividadesSprint p(&pai);
        p.carrega(901, Cores);
        // paulo's first, by priority and order; ana's after (names in order ana < paulo? by name)
        const QStringList todas = atividades(p.lsvAtividades);
        // Three sprint-protocols, so the filter holds them plus the leading "all protocols" entry.
        QCOMPARE(todas.size(), 4);
        QCOMPARE(p.cmbProtocolos_AbaAtividades->count(), 4);
        QCOMPARE(p.cmbProtocolos_AbaAtividades->itemText(0), QStringLiteral("-- TODOS OS PROTOCOLOS --"));
        // Positions are found by description rather than fixed, so only the relative order of a1,
        // a2 and b1 is asserted.
        const int ia1 = indiceDe(p.lsvAtividades, QStringLiteral("a1"));
        QCOMPARE(indiceDe(p.lsvAtividades, QStringLiteral("a2")), ia1 + 1);
        QCOMPARE(indiceDe(p.lsvAtividades, QStringLiteral("b1")), ia1 + 2);
        const TproAtividade *a1 = TPaginaAtividadesSprint::Registro(p.lsvAtividades->topLevelItem(ia1));
        const TproAtividade *a2 = TPaginaAtividadesSprint::Registro(p.lsvAtividades->topLevelItem(ia1 + 1));
        const TproAtividade *b1 = TPaginaAtividadesSprint::Registro(p.lsvAtividades->topLevelItem(ia1 + 2));
        // FonteNegrito alternates per sprint-protocol: rows of one protocol share it, the next
        // protocol flips it.
        QCOMPARE(a1->FonteNegrito, a2->FonteNegrito);
        QVERIFY(a1->FonteNegrito != b1->FonteNegrito);
        // a2 was created as done, so its row shows "Sim" and an icon in column 0, while a1 has
        // none.
        QCOMPARE(p.lsvAtividades->topLevelItem(ia1 + 1)->text(3), QStringLiteral("Sim"));
        QVERIFY(!p.lsvAtividades->topLevelItem(ia1 + 1)->icon(0).isNull());
        QVERIFY(p.lsvAtividades->topLevelItem(ia1)->icon(0).isNull());
        // Colours: one responsible, one slot; lightened on the alternate protocol.
        QCOMPARE(a1->IndiceCor, b1->IndiceCor);
        const QColor base = Cores[a1->IndiceCor];
        // The row on the non-bold protocol takes the palette colour as is; the bold one takes the
        // lightened colour.
        QCOMPARE(*p.CorDeFundo(*(a1->FonteNegrito ? b1 : a1)), base);
        QCOMPARE(*p.CorDeFundo(*(a1->FonteNegrito ? a1 : b1)), TPaginaAtividadesSprint::Clareia(base));
        // A done activity gets a fixed text colour regardless of its palette slot.
        QCOMPARE(*TPaginaAtividadesSprint::CorDoTexto(*a2), QColor(0x00, 0x80, 0x00));
        p.chbAtividadeCor->setChecked(false);
        // With the colour box unchecked CorDeFundo yields an empty result rather than a colour.
        QVERIFY(!p.CorDeFundo(*(a1->FonteNegrito ? b1 : a1)));

        // The protocol filter narrows the list to that sprint-protocol.
        p.cmbProtocolos_AbaAtividades->setCurrentIndex(TGeral::CbbIndiceDoObjeto(p.cmbProtocolos_AbaAtividades, m.ps3));
        // Choosing ps3 in the filter reloads the list with only that sprint-protocol's activity.
        QCOMPARE(atividades(p.lsvAtividades), QStringList{QStringLiteral("c1")});
    }

    // Alter writes the activity and carries the latest forecast to the
    // sprint-protocol; emptying it leaves the sprint-protocol's forecast.
    void alterarLevaPrevisao()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        const Mundo m = FixturePagina(amb);
        QWidget pai;
        TPaginaAtividadesSprint p(&pai);
        p.carrega(901, Cores);
        seleciona(p.lsvAtividades, indiceDe(p.lsvAtividades, QStringLiteral("a1")));
        // The callback runs when the edit dialog opens inside Alterar, so it must be registered
        // before the call.
        AoAbrirModal([](QWidget *w) {
            auto *dlg = qobject_cast<TfrmEditaAtividadeProtocolo *>(w);
            QVERIFY(dlg);
            dlg->edtDsAtividade->setText(QStringLiteral("a1 alterada"));
            dlg->edtDtPrevisao->setText(QStringLiteral("20/12/2026"));
            dlg->edtNrOrdem->setValue(2); // stored as typed, even if taken
            dlg->btnOKClick();
        });
        p.Alterar();
        QCOMPARE(amb.valor(QStringLiteral("SELECT dtPrevisao FROM proProtocoloSprint WHERE idProtocoloSprint = :id"),
                           {{QStringLiteral("id"), m.ps1}})
                     .toDateTime()
                     .date(),
                 QDate(2026, 12, 20));
        // a2 already has order 2, so two rows share it after the edit: the duplicate is not
        // renumbered.
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM proAtividade WHERE idProtocoloSprint = :id AND nrOrdem = 2"),
                           {{QStringLiteral("id"), m.ps1}})
                     .toInt(),
                 2);
        QVERIFY(atividades(p.lsvAtividades).contains(QStringLiteral("a1 alterada")));

        seleciona(p.lsvAtividades, indiceDe(p.lsvAtividades, QStringLiteral("a1 alterada")));
        // The edited row is selected again by its new description, since the list was rebuilt
        // after the first save.
        AoAbrirModal([](QWidget *w) {
            auto *dlg = qobject_cast<TfrmEditaAtividadeProtocolo *>(w);
            dlg->edtDtPrevisao->clear();
            dlg->btnOKClick();
        });
        p.Alterar();
        QCOMPARE(amb.valor(QStringLiteral("SELECT dtPrevisao FROM proProtocoloSprint WHERE idProtocoloSprint = :id"),
                           {{QStringLiteral("id"), m.ps1}})
                     .toDateTime()
                     .date(),
                 QDate(2026, 12, 20));
    }

    // Add needs a protocol chosen; the new activity goes after the last.
    void adicionar()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        const Mundo m = FixturePagina(amb);
        QWidget pai;
        TPaginaAtividadesSprint p(&pai);
        p.carrega(901, Cores);
        // With the filter on "all protocols" there is no target protocol, so only a message
        // appears and no dialog opens.
        p.Adicionar();
        QCOMPARE(amb.servicos().ultimaMensagem(),
                 QStringLiteral("Selecione um protocolo no filtro de Protocolos para incluir uma atividade a ele."));
        p.cmbProtocolos_AbaAtividades->setCurrentIndex(TGeral::CbbIndiceDoObjeto(p.cmbProtocolos_AbaAtividades, m.ps1));
        AoAbrirModal([](QWidget *w) {
            auto *dlg = qobject_cast<TfrmEditaAtividadeProtocolo *>(w);
            QVERIFY(dlg);
            // ps1 already has orders 1 and 2, so the dialog proposes 3 and locks the field.
            QCOMPARE(dlg->edtNrOrdem->value(), 3);
            QVERIFY(!dlg->edtNrOrdem->isEnabled());
            dlg->edtDsAtividade->setText(QStringLiteral("a3"));
            dlg->btnOKClick();
        });
        p.Adicionar();
        // The filter is still on ps1, so the list shows just that protocol's activities, the new
        // one last.
        QCOMPARE(atividades(p.lsvAtividades), (QStringList{QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3")}));
    }

    // Arrows move within a protocol only; remove asks first.
    void moverERemover()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixturePagina(amb);
        QWidget pai;
        TPaginaAtividadesSprint p(&pai);
        p.carrega(901, Cores);
        const int ib1 = indiceDe(p.lsvAtividades, QStringLiteral("b1"));
        seleciona(p.lsvAtividades, ib1);
        // b1 is the only activity of its protocol, so moving up is refused with the per-protocol
        // message.
        p.Move(true);
        QCOMPARE(amb.servicos().ultimaMensagem(), QStringLiteral("A atividade selecionada já é a primeira deste protocolo"));
        seleciona(p.lsvAtividades, 0);
        p.Move(true);
        // Row 0 gets the other message, checked before the per-protocol rule.
        QCOMPARE(amb.servicos().ultimaMensagem(), QStringLiteral("Esta atividade já é a primeira da lista."));
        const int ia2 = indiceDe(p.lsvAtividades, QStringLiteral("a2"));
        seleciona(p.lsvAtividades, ia2);
        p.Move(true);
        // a2 swaps places with a1 and stays the current row.
        QCOMPARE(indiceDe(p.lsvAtividades, QStringLiteral("a2")), ia2 - 1);
        QCOMPARE(p.lsvAtividades->currentItem()->text(2), QStringLiteral("a2"));

        // The queued "no" answers the removal prompt, so the first Remover leaves all four rows.
        amb.servicos().respostas.enqueue(IServicos::mrNo);
        p.Remover();
        QCOMPARE(p.lsvAtividades->topLevelItemCount(), 4);
        // With no answer queued the next prompt goes through and a2 is removed; afterwards nothing
        // is selected, so the third call only shows a message.
        p.Remover();
        QCOMPARE(indiceDe(p.lsvAtividades, QStringLiteral("a2")), -1);
        p.Remover();
        QCOMPARE(amb.servicos().ultimaMensagem(), QStringLiteral("Selecione na lista o protocolo que deseja remover."));
    }

    // The done switch writes first; the row follows only a stored write.
    void concluir()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixturePagina(amb);
        QWidget pai;
        TPaginaAtividadesSprint p(&pai);
        p.carrega(901, Cores);
        const int ia1 = indiceDe(p.lsvAtividades, QStringLiteral("a1"));
        seleciona(p.lsvAtividades, ia1);
        // Each call flips the flag, first in the database, then in the row.
        p.ConcluiAtividade();
        QTreeWidgetItem *item = p.lsvAtividades->topLevelItem(ia1);
        QCOMPARE(item->text(3), QStringLiteral("Sim"));
        QCOMPARE(amb.valor(QStringLiteral("SELECT flConcluida FROM proAtividade WHERE dsAtividade = 'a1'")).toInt(), 1);
        p.ConcluiAtividade();
        QCOMPARE(item->text(3), QStringLiteral("Não"));
        QCOMPARE(amb.valor(QStringLiteral("SELECT flConcluida FROM proAtividade WHERE dsAtividade = 'a1'")).toInt(), 0);

        // The activity vanished underneath: the write is refused and the row keeps its state.
        amb.sql(QStringLiteral("DELETE FROM proAtividade WHERE dsAtividade = 'a1'"));
        // The row was deleted, so the write fails; protegido catches the error and shows it as a
        // message instead of letting it escape.
        TfrmSimples::protegido([&p] { p.ConcluiAtividade(); });
        QCOMPARE(item->text(3), QStringLiteral("Não"));
        // Registro returns the record held by the row, and its flag also stayed unchanged.
        QVERIFY(!TPaginaAtividadesSprint::Registro(item)->flConcluida);
        QVERIFY(amb.servicos().ultimaMensagem().startsWith(QStringLiteral("ACONTECEU UM ERRO")));
    }
};

QTEST_MAIN(TstPaginaAtividades)
#include "tst_paginaatividades.moc"
