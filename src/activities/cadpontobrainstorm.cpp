/*
 * Maintains brainstorm points, each with a description, the brainstorm it belongs to and an
 * optional attributed user. The constructor builds the fields and the two pick-or-clear pairs, and
 * binds the vltPontoBrainstorm procedures with idPonto as an output key. MontaQry builds the
 * grid's SQL. SetFields copies the current row into the edits and into the ids idBrainStorm and
 * idUsuario. PreencheParametros sends those ids back, with the session's user as the one
 * registering. The ids change only through the pickers, the clear actions, SetFields and
 * tbtIncluiClick, so the edits' text is for display; tbtGravaClick checks the description and the
 * brainstorm before the base save runs.
 */
#include "activities/cadpontobrainstorm.h"

#include "activities/cadbrainstorm.h"
#include "activities/campos.h"
#include "data/consulta.h"
#include "data/dm.h"
#include "ui/fabrica.h"
#include "ui/gradedados.h"
#include "ui/maiusculas.h"
#include "ui/pecasformulario.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

TfrmCadPontoBrainsStorm::TfrmCadPontoBrainsStorm(QWidget *parent) : TCadPorChave(parent)
{
    setWindowTitle(QStringLiteral("Cadastro de Ponto do BrainStorm"));
    // The captions are the search criteria, and their order must match the colunas list in
    // MontaQry, which Criterio() indexes: 0 searches the point, 1 the brainstorm name, 2 the user.
    LocalizarPor({QStringLiteral("Descrição do Ponto"), QStringLiteral("Nome do BrainStorm"), QStringLiteral("Usuário")});
    edtNomePonto = Controle<QLineEdit>(QStringLiteral("Nome do Ponto do BrainStorm*"), QStringLiteral("edtNomePonto"));
    edtNomePonto->setValidator(new TMaiusculas(edtNomePonto));
    // CampoBusca gives back an edit with a clear action and a search action; the three are kept in
    // members so the connections below can reach them.
    const Campos::TCampoBusca brainstorm = Campos::CampoBusca(tbsDados, QStringLiteral("edtBrainStorm"));
    edtBrainStorm = brainstorm.edit;
    actLimparBrainStorm = brainstorm.limpar;
    actBuscarBrainStorm = brainstorm.buscar;
    InsereControle(edtBrainStorm, QStringLiteral("Nome do BrainStorm*"), tbsDados);
    const Campos::TCampoBusca usuario = Campos::CampoBusca(tbsDados, QStringLiteral("edtUsuario"));
    edtUsuario = usuario.edit;
    actLimparUsuario = usuario.limpar;
    actBuscarUsuario = usuario.buscar;
    InsereControle(edtUsuario, QStringLiteral("Usuário"), tbsDados);
    lblNome = Controle<QLabel>(QString(), QStringLiteral("lblNome"));
    lblNome->setText(QStringLiteral("Atualizado por:"));
    lblData = Controle<QLabel>(QString(), QStringLiteral("lblData"));
    lblData->setText(QStringLiteral("Data de Atualização:"));

    DefineProcedimentos(QStringLiteral("vltPontoBrainstorm"));
    // The four parameters are declared here with null values; PreencheParametros fills the same
    // four names when a record is saved.
    DefineChave(QStringLiteral("idPonto"), TProcedimento::Saida, [](TProcedimento &sp) {
        sp.param(QStringLiteral("dsPonto"), QMetaType::QString, QVariant())
            .param(QStringLiteral("idUsuario"), QMetaType::Int, QVariant())
            .param(QStringLiteral("idBrainstorm"), QMetaType::Int, QVariant())
            .param(QStringLiteral("idUsuarioRegistro"), QMetaType::Int, QVariant());
    });

    // Clearing zeroes the id as well as the text, because the id, not the edit's text, is what
    // PreencheParametros sends.
    connect(actBuscarBrainStorm, &QAction::triggered, this, [this] { protegido([this] { buscaBrainStorm(); }); });
    connect(actLimparBrainStorm, &QAction::triggered, this, [this] {
        idBrainStorm = 0;
        edtBrainStorm->clear();
    });
    connect(actBuscarUsuario, &QAction::triggered, this, [this] { protegido([this] { buscaUsuario(); }); });
    connect(actLimparUsuario, &QAction::triggered, this, [this] {
        idUsuario = 0;
        edtUsuario->clear();
    });
}

void TfrmCadPontoBrainsStorm::MontaQry(bool PreencherCampos)
{
    // With no data module a default TDialeto still supplies the top and limit clauses.
    const TDialeto dialeto = DM() ? DM()->dialeto() : TDialeto();
    // Only the plain list is capped at 30 rows; a search returns every match. The cap is taken
    // from the dialect both after SELECT and after ORDER BY.
    const bool limitar = !Localizando();
    QRY.add(QStringLiteral("SELECT ") + (limitar ? dialeto.top(30) : QString())
            + QStringLiteral("PBS.*, UR.nmUsuario AS UsuarioRegistro, UR.nmLogin AS LoginRegistro,"))
        .add(QStringLiteral("       U.nmUsuario, U.nmLogin, BS.dsBrainStorm, LEFT(PBS.dsPonto, 30) AS Texto"))
        .add(QStringLiteral("FROM vltPontoBrainstorm PBS WITH (NOLOCK)"))
        .add(QStringLiteral("LEFT JOIN vwUsuario U WITH (NOLOCK) ON PBS.idUsuario = U.idUsuario"))
        .add(QStringLiteral("INNER JOIN vwUsuario UR WITH (NOLOCK) ON PBS.idUsuarioRegistro = UR.idUsuario"))
        .add(QStringLiteral("INNER JOIN vltBrainStorm BS WITH (NOLOCK) ON PBS.idBrainstorm = BS.idBrainStorm"))
        .add(QStringLiteral("WHERE 1 = 1"));
    if (FiltraChave(PreencherCampos))
        QRY.add(QStringLiteral(" AND PBS.idPonto = :ChaveID")).bind(QStringLiteral("ChaveID"), ChaveID);
    if (Localizando()) {
        static const QStringList colunas{QStringLiteral("PBS.dsPonto"), QStringLiteral("BS.dsBrainStorm"),
                                         QStringLiteral("U.nmUsuario")};
        // A criterion outside the list falls back to the first column: criterion 5 searches
        // PBS.dsPonto.
        QRY.add(QStringLiteral(" AND ") + colunas.value(Criterio(), colunas.first()) + QStringLiteral(" LIKE :texto"))
            .bind(QStringLiteral("texto"), TextoContem());
    }
    // dtRegistro orders points that share the same description.
    QRY.add(QStringLiteral(" ORDER BY PBS.dsPonto, PBS.dtRegistro") + (limitar ? dialeto.limite(30) : QString()));
}

void TfrmCadPontoBrainsStorm::SetVisible()
{
    // Texto is the first 30 characters of dsPonto, computed in the query.
    AdicionaColuna(QStringLiteral("Texto"), QStringLiteral("Ponto BrainStorm"), 250);
    AdicionaColuna(QStringLiteral("nmUsuario"), QStringLiteral("Usuário"), 180);
    AdicionaColuna(QStringLiteral("dsBrainStorm"), QStringLiteral("BrainStorm"), 200);
}

void TfrmCadPontoBrainsStorm::PreencheParametros(TProcedimento &sp)
{
    // An attributed user of 0 is sent as null; idBrainstorm is sent as it stands, because
    // tbtGravaClick has already refused 0 or less.
    sp.param(QStringLiteral("dsPonto"), QMetaType::QString, edtNomePonto->text())
        .param(QStringLiteral("idUsuario"), QMetaType::Int, idUsuario > 0 ? QVariant(idUsuario) : QVariant())
        .param(QStringLiteral("idBrainstorm"), QMetaType::Int, idBrainStorm)
        .param(QStringLiteral("idUsuarioRegistro"), QMetaType::Int, Sessao().idUsuario);
}

void TfrmCadPontoBrainsStorm::SetFields()
{
    if (QryVazia())
        return;
    ChaveID = Campo(QStringLiteral("idPonto")).toInt();
    const QVariant usuario = Campo(QStringLiteral("idUsuario"));
    // A null idUsuario becomes 0, the value the form uses for no user.
    idUsuario = usuario.isNull() ? 0 : usuario.toInt();
    idBrainStorm = Campo(QStringLiteral("idBrainstorm")).toInt();
    edtNomePonto->setText(Campo(QStringLiteral("dsPonto")).toString().trimmed());
    edtBrainStorm->setText(Campo(QStringLiteral("dsBrainStorm")).toString().trimmed());
    edtUsuario->setText(Campo(QStringLiteral("nmUsuario")).toString().trimmed());
    lblNome->setText(QStringLiteral("Atualizado por: ") + Campo(QStringLiteral("UsuarioRegistro")).toString().trimmed());
    lblData->setText(QStringLiteral("Data de Atualização: ")
                     + Campo(QStringLiteral("dtRegistro")).toDateTime().toString(QStringLiteral("dd/MM/yyyy")));
}

void TfrmCadPontoBrainsStorm::Foco()
{
    edtNomePonto->setFocus();
    edtNomePonto->selectAll();
}

void TfrmCadPontoBrainsStorm::tbtIncluiClick()
{
    // The base inclusion runs first; when it sets NaoInclui the ids are left as they were.
    TfrmCad_SP::tbtIncluiClick();
    if (NaoInclui)
        return;
    idUsuario = 0;
    idBrainStorm = 0;
    RotulosDeInclusao(lblNome, lblData);
}

void TfrmCadPontoBrainsStorm::tbtGravaClick()
{
    TGeral &s = Sessao();
    // The text is trimmed before the test, so a description of only spaces is refused.
    if (edtNomePonto->text().trimmed().isEmpty()) {
        s.MSG_OK(QStringLiteral("Informe a Descrição do Ponto BrainStorm!"), true);
        edtNomePonto->setFocus();
        return;
    }
    if (idBrainStorm <= 0) {
        s.MSG_OK(QStringLiteral("Informe o BrainStorm !"), true);
        edtBrainStorm->setFocus();
        return;
    }
    TfrmCad_SP::tbtGravaClick();
}

void TfrmCadPontoBrainsStorm::buscaBrainStorm()
{
    // The picker hands the chosen id back through the session's Coringa, which is cleared first so
    // that an old value is not taken for a choice.
    auto *picker = new TfrmCadBrainStorm;
    picker->Secundaria = true;
    picker->ToolBar1->hide();
    picker->centraliza(this);
    TGeral &s = Sessao();
    s.Coringa.clear();
    if (Fabrica::mostraModal(picker) != QDialog::Accepted)
        return;
    // A Coringa that is empty or not a number converts to 0 and is ignored.
    const int id = s.Coringa.toInt();
    if (id <= 0)
        return;
    // The name shown is read again from vltBrainStorm by the returned id.
    const QVariant nome = s.Volte(QStringLiteral("SELECT dsBrainStorm FROM vltBrainStorm WITH (NOLOCK) WHERE idBrainStorm = :id"),
                                  QStringLiteral("dsBrainStorm"), {{QStringLiteral("id"), id}});
    idBrainStorm = id;
    edtBrainStorm->setText(nome.toString().trimmed());
}

void TfrmCadPontoBrainsStorm::buscaUsuario()
{
    // idUsuario and edtUsuario are handed to EscolheUsuario together, so the id and the text shown
    // stay paired.
    EscolheUsuario(this, idUsuario, edtUsuario);
}
