/*
 * Register form for brainstorm rows of a branch, saved through the stored procedures declared for
 * vltBrainStorm with idBrainStorm as the key. The constructor lays out the name edit, the branch
 * combo and two audit labels. MontaQry builds the listing and search SQL, RetornaDados fills the
 * branch combo, and SetFields copies the current row into the controls. PreencheParametros sends
 * the edited values back. tbtGravaClick checks the name and the branch before handing over to the
 * base save.
 */
#include "activities/cadbrainstorm.h"

#include "activities/campos.h"
#include "data/consulta.h"
#include "data/dm.h"
#include "ui/gradedados.h"
#include "ui/maiusculas.h"
#include "ui/pecasformulario.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

// Used for a row that has no stored audit data yet. It shows the logged-in user's trimmed name and
// the server date as dd/MM/yyyy; SetFields later replaces both with the stored nmUsuario and
// dtRegistro.
void RotulosDeInclusao(QLabel *lblNome, QLabel *lblData)
{
    TGeral &s = Sessao();
    lblNome->setText(QStringLiteral("Atualizado por: ") + s.Nome.trimmed());
    lblData->setText(QStringLiteral("Data de Atualização: ") + s.DataServidor().toString(QStringLiteral("dd/MM/yyyy")));
}

TfrmCadBrainStorm::TfrmCadBrainStorm(QWidget *parent) : TCadPorChave(parent)
{
    setWindowTitle(QStringLiteral("Cadastro de BrainStorm"));
    LocalizarPor({QStringLiteral("Nome do BrainStorm"), QStringLiteral("Filial")});
    edtNome = Controle<QLineEdit>(QStringLiteral("Nome do BrainStorm*"), QStringLiteral("edtNome"));
    // At most 250 characters, and the TMaiusculas validator is attached to every keystroke.
    edtNome->setMaxLength(250);
    edtNome->setValidator(new TMaiusculas(edtNome));
    cbbFilial = Controle<QComboBox>(QStringLiteral("Filial*"), QStringLiteral("cbbFilial"));
    cbbFilial->setMinimumContentsLength(30);
    lblNome = Controle<QLabel>(QString(), QStringLiteral("lblNome"));
    lblNome->setText(QStringLiteral("Atualizado por:"));
    lblData = Controle<QLabel>(QString(), QStringLiteral("lblData"));
    lblData->setText(QStringLiteral("Data de Atualização:"));

    DefineProcedimentos(QStringLiteral("vltBrainStorm"));
    // The key is declared as an output parameter, and the three named parameters start as null;
    // PreencheParametros later fills the same names.
    DefineChave(QStringLiteral("idBrainStorm"), TProcedimento::Saida, [](TProcedimento &sp) {
        sp.param(QStringLiteral("dsBrainStorm"), QMetaType::QString, QVariant())
            .param(QStringLiteral("idFilial"), QMetaType::Int, QVariant())
            .param(QStringLiteral("idUsuarioRegistro"), QMetaType::Int, QVariant());
    });
}

void TfrmCadBrainStorm::MontaQry(bool PreencherCampos)
{
    const TDialeto dialeto = DM() ? DM()->dialeto() : TDialeto();
    // Outside a search the list is capped at 30 rows: the dialect's top(30) goes right after
    // SELECT and its limite(30) after ORDER BY.
    const bool limitar = !Localizando();
    QRY.add(QStringLiteral("SELECT ") + (limitar ? dialeto.top(30) : QString())
            + QStringLiteral("BS.*, U.nmUsuario, U.nmLogin, F.nmFilial"))
        .add(QStringLiteral("FROM vltBrainStorm BS WITH (NOLOCK), vwUsuario U WITH (NOLOCK), tbgFilial F WITH (NOLOCK)"))
        .add(QStringLiteral("WHERE BS.idUsuarioRegistro = U.idUsuario AND BS.idFilial = F.idFilial"));
    if (FiltraChave(PreencherCampos))
        QRY.add(QStringLiteral(" AND BS.idBrainStorm = :ChaveID")).bind(QStringLiteral("ChaveID"), ChaveID);
    // Criterio 1 searches the branch name; any other value searches the brainstorm description.
    if (Localizando())
        QRY.add(Criterio() == 1 ? QStringLiteral(" AND F.nmFilial LIKE :texto") : QStringLiteral(" AND BS.dsBrainStorm LIKE :texto"))
            .bind(QStringLiteral("texto"), TextoContem());
    QRY.add(QStringLiteral(" ORDER BY BS.dsBrainStorm") + (limitar ? dialeto.limite(30) : QString()));
}

void TfrmCadBrainStorm::RetornaDados()
{
    // Only active branches (flDesativada = 0) are offered, sorted by name, under a placeholder
    // entry.
    TConsulta q(QStringLiteral("SELECT idFilial, nmFilial FROM tbgFilial WITH (NOLOCK) WHERE flDesativada = 0 ORDER BY nmFilial"));
    Sessao().MontaCbb(QStringLiteral("-- ESCOLHA UMA FILIAL --"), QStringLiteral("idFilial"), QStringLiteral("nmFilial"),
                      cbbFilial, q);
}

void TfrmCadBrainStorm::SetVisible()
{
    AdicionaColuna(QStringLiteral("dsBrainStorm"), QStringLiteral("BrainStorm"), 350);
    AdicionaColuna(QStringLiteral("nmFilial"), QStringLiteral("Filial"), 250);
}

void TfrmCadBrainStorm::PreencheParametros(TProcedimento &sp)
{
    sp.param(QStringLiteral("dsBrainStorm"), QMetaType::QString, edtNome->text())
        .param(QStringLiteral("idFilial"), QMetaType::Int, Campos::ChaveEscolhida(cbbFilial))
        .param(QStringLiteral("idUsuarioRegistro"), QMetaType::Int, Sessao().idUsuario);
}

void TfrmCadBrainStorm::SetFields()
{
    if (QryVazia())
        return;
    ChaveID = Campo(QStringLiteral("idBrainStorm")).toInt();
    edtNome->setText(Campo(QStringLiteral("dsBrainStorm")).toString().trimmed());
    // A branch deactivated since is not offered: none is chosen.
    Campos::SelecionaChave(cbbFilial, Campo(QStringLiteral("idFilial")).toInt());
    lblNome->setText(QStringLiteral("Atualizado por: ") + Campo(QStringLiteral("nmUsuario")).toString().trimmed());
    lblData->setText(QStringLiteral("Data de Atualização: ")
                     + Campo(QStringLiteral("dtRegistro")).toDateTime().toString(QStringLiteral("dd/MM/yyyy")));
}

void TfrmCadBrainStorm::Foco()
{
    edtNome->setFocus();
    edtNome->selectAll();
}

void TfrmCadBrainStorm::tbtIncluiClick()
{
    TfrmCad_SP::tbtIncluiClick();
    // The inclusion labels are set only when the base insert went ahead, that is, when NaoInclui
    // stays false.
    if (!NaoInclui)
        RotulosDeInclusao(lblNome, lblData);
}

void TfrmCadBrainStorm::tbtGravaClick()
{
    TGeral &s = Sessao();
    // A name made only of spaces counts as empty; the save stops and focus goes back to the name.
    if (edtNome->text().trimmed().isEmpty()) {
        s.MSG_OK(QStringLiteral("Informe O Nome do BrainStorm!"), true);
        edtNome->setFocus();
        return;
    }
    // ExigeEscolhas shows the message and returns false when the branch is not chosen, which stops
    // the save.
    if (!ExigeEscolhas({{cbbFilial, QStringLiteral("Informe a Filial!")}}))
        return;
    TfrmCad_SP::tbtGravaClick();
}
