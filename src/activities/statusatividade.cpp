/*
 * Register of activity statuses: a name and two flags, Atividade Início and Atividade Fim, saved
 * through DefineProcedimentos and DefineChave with idStatusAtividade as an in/out key. MontaQry
 * builds the grid's query, SetVisible shows its three aliased columns, SetFields fills the
 * controls from the current row, and PreencheParametros passes them back on saving.
 */
#include "activities/statusatividade.h"

#include <QCheckBox>
#include <QLineEdit>

TfrmCadStatusAtividade::TfrmCadStatusAtividade(QWidget *parent) : TCadPorChave(parent)
{
    setWindowTitle(QStringLiteral("Cadastro de Status da Atividade"));
    LocalizarPor({QStringLiteral("Status")});

    edtNmStatusAtividade = Controle<QLineEdit>(QStringLiteral("Status"), QStringLiteral("edtNmStatusAtividade"));
    edtNmStatusAtividade->setMaxLength(150);
    // No caption is passed here; the checkbox shows its own text instead.
    chbFlAtividadeInicio = Controle<QCheckBox>(QString(), QStringLiteral("chbFlAtividadeInicio"));
    chbFlAtividadeInicio->setText(QStringLiteral("Atividade Início"));
    chbFlAtividadeFim = Controle<QCheckBox>(QString(), QStringLiteral("chbFlAtividadeFim"));
    chbFlAtividadeFim->setText(QStringLiteral("Atividade Fim"));

    DefineProcedimentos(QStringLiteral("vltStatusAtividade"));
    // The data parameters take their types from the values given.
    DefineChave(QStringLiteral("idStatusAtividade"), TProcedimento::EntradaSaida, [](TProcedimento &) {});
}

void TfrmCadStatusAtividade::MontaQry(bool PreencherCampos)
{
    // The raw columns feed SetFields. The aliased ones, with flags shown as 'SIM' or 'NÃO', are
    // the ones SetVisible names, so an alias and its column name must match.
    QRY.add(QStringLiteral("Select ") + Top100()
            + QStringLiteral("S.idStatusAtividade, S.nmStatusAtividade, S.flAtividadeInicio, S.flAtividadeFim,"))
        .add(QStringLiteral("       S.nmStatusAtividade AS [Status],"))
        .add(QStringLiteral("       CASE WHEN S.flAtividadeInicio = 1 THEN 'SIM' ELSE 'NÃO' END AS [Atividade Início],"))
        .add(QStringLiteral("       CASE WHEN S.flAtividadeFim = 1 THEN 'SIM' ELSE 'NÃO' END AS [Atividade Fim]"))
        .add(QStringLiteral("From vltStatusAtividade S"))
        .add(QStringLiteral(" Where 1 = 1"));
    // The "Where 1 = 1" lets each filter below start with "and", whichever of them apply.
    if (FiltraChave(PreencherCampos))
        QRY.add(QStringLiteral(" and S.idStatusAtividade = :ChaveID")).bind(QStringLiteral("ChaveID"), ChaveID);
    if (Localizando())
        QRY.add(QStringLiteral(" and S.nmStatusAtividade LIKE :texto")).bind(QStringLiteral("texto"), TextoContem());
    QRY.add(QStringLiteral(" Order by S.nmStatusAtividade") + Limite100());
}

void TfrmCadStatusAtividade::SetVisible()
{
    AdicionaColuna(QStringLiteral("Status"), QStringLiteral("Status"), 220);
    AdicionaColuna(QStringLiteral("Atividade Início"), QStringLiteral("Atividade Início"), 100);
    AdicionaColuna(QStringLiteral("Atividade Fim"), QStringLiteral("Atividade Fim"), 100);
}

void TfrmCadStatusAtividade::PreencheParametros(TProcedimento &sp)
{
    sp.param(QStringLiteral("nmStatusAtividade"), edtNmStatusAtividade->text())
        .param(QStringLiteral("flAtividadeInicio"), chbFlAtividadeInicio->isChecked())
        .param(QStringLiteral("flAtividadeFim"), chbFlAtividadeFim->isChecked());
}

void TfrmCadStatusAtividade::SetFields()
{
    // With no row the controls keep what they show and ChaveID is not changed.
    if (QryVazia())
        return;
    ChaveID = Campo(QStringLiteral("idStatusAtividade")).toInt();
    edtNmStatusAtividade->setText(Campo(QStringLiteral("nmStatusAtividade")).toString().trimmed());
    chbFlAtividadeInicio->setChecked(Campo(QStringLiteral("flAtividadeInicio")).toBool());
    chbFlAtividadeFim->setChecked(Campo(QStringLiteral("flAtividadeFim")).toBool());
}

void TfrmCadStatusAtividade::Foco()
{
    edtNmStatusAtividade->setFocus();
    // Selecting the name lets typing replace it.
    edtNmStatusAtividade->selectAll();
}
