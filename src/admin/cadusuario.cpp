/*
 * Maintains the program's users. MontaQry lists them from segUsuario with their person,
 * department, branch, situation and password state. SetFields fills the editors and the group and
 * visible-branch lists from the current row. A save runs the three segUsuario procedures. Before
 * the row is written, SetInsert or SetUpdate take the previous data and the administrator count.
 * PreencheParametros fills the procedure. GravaComplementos then replaces the links, writes the
 * audit rows and checks the administrators. A delete is first tried and undone by examinaExclusao;
 * a user with records can be deactivated instead. A temporary password can be issued outside
 * editing.
 */
#include "admin/cadusuario.h"

#include "data/administracao.h"
#include "data/consulta.h"
#include "data/dm.h"
#include "data/erros.h"
#include "data/geral.h"
#include "data/vinculos.h"
#include "ui/fabrica.h"
#include "ui/gradedados.h"
#include "ui/icones.h"
#include "ui/listavinculos.h"
#include "ui/permissoes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRandomGenerator>
#include <QLineEdit>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

// Marker stored in dsSenha for a user with no password given yet; the list query compares with it
// to report nnSenha 1.
const QString TfrmCadUsuario::SemSenha = QStringLiteral("SEM SENHA");

namespace {

// Register name written in every audit row of this window, and also the field name of the row that
// records a deletion.
const QString kCadastro = QStringLiteral("Usuário");

QVariant dataNula()
{
    // A null QVariant that still carries the QDateTime type, so the dtInativo parameter goes out
    // as a null date and not as an untyped invalid value.
    return QVariant(QMetaType::fromType<QDateTime>());
}

// Active as the login sees it: no deactivation date, or one still to come.
bool ativo(const QVariant &dtInativo)
{
    // A null value, or one that does not convert to a valid date, counts as active. A date one
    // hour after Sessao().agora() is still active; yesterday's date is inactive.
    const QDateTime d = dtInativo.toDateTime();
    return dtInativo.isNull() || !d.isValid() || d > Sessao().agora();
}

QString situacao(bool ativo)
{
    return ativo ? QStringLiteral("Ativo") : QStringLiteral("Inativo");
}

// nnSenha of the list: 0 nothing stored, 1 none given yet (a new user),
// 2 temporary or expired (changed at the next login), 3 the user's own.
QString textoSenha(int estado)
{
    switch (estado) {
    case 0:
        return QStringLiteral("Nenhuma senha gravada. Use \"Redefinir senha\" para dar ao usuário uma senha provisória.");
    case 1:
        return QStringLiteral("Ainda sem senha: o usuário só entra depois de receber uma senha provisória em "
                              "\"Redefinir senha\".");
    case 2:
        return QStringLiteral("Senha provisória ou vencida: será trocada no próximo acesso.");
    default:
        return QStringLiteral("Senha definida pelo usuário.");
    }
}

QStringList textos(TConsulta &q)
{
    // Trimmed first column of each row, in the query's order; an empty list when there are no
    // rows.
    QStringList l;
    q.abre();
    while (q.proximo())
        l << q.valor(0).toString().trimmed();
    return l;
}

bool usuarioExiste(int idPessoa)
{
    // True only when the lookup for this idPessoa gives a non-null value, so a user removed
    // meanwhile reads as absent.
    return !Sessao()
                .Volte(QStringLiteral("Select idPessoa From segUsuario Where idPessoa = :idPessoa"),
                       QStringLiteral("idPessoa"), {{QStringLiteral("idPessoa"), idPessoa}})
                .isNull();
}

// Rows that name the user without a key constraint: the accesses, the
// administration's audit trail, protocol history lines, messages read and
// the personnel database's link to an employee. Deleting the user would
// leave them naming nobody.
bool temRegistrosSemChave(int idPessoa)
{
    // One row holding 1 when the user has a last access or any of the five EXISTS finds a row.
    // When the user row is gone there is no row at all, and the function returns false.
    TConsulta q;
    q.add(QStringLiteral("Select CASE WHEN U.dtUltimoAcesso IS NOT NULL"))
        .add(QStringLiteral("  OR EXISTS (Select 1 From segConexao C WITH (NOLOCK) Where C.idPessoa = :id1)"))
        .add(QStringLiteral("  OR EXISTS (Select 1 From velAuditoriaAdministracao A WITH (NOLOCK) Where A.idUsuario = :id2)"))
        .add(QStringLiteral("  OR EXISTS (Select 1 From proHistorico H WITH (NOLOCK) Where H.idUsuario = :id3)"))
        .add(QStringLiteral("  OR EXISTS (Select 1 From tbgMensagemLida M WITH (NOLOCK) Where M.idUsuario = :id4)"))
        .add(QStringLiteral("  OR EXISTS (Select 1 From dbFolha..folCarreira FC WITH (NOLOCK) Where FC.idUsuario = :id5)"))
        .add(QStringLiteral("  THEN 1 ELSE 0 END AS flRegistros"))
        .add(QStringLiteral("From segUsuario U WITH (NOLOCK) Where U.idPessoa = :id6"));
    // Binds the same idPessoa to all six placeholders :id1 to :id6.
    for (int i = 1; i <= 6; ++i)
        q.bind(QStringLiteral("id%1").arg(i), idPessoa);
    q.abre();
    return q.proximo() && q.valor(0).toInt() == 1;
}

} // namespace

TfrmCadUsuario::TfrmCadUsuario(QWidget *parent) : TCadAdministracao(parent)
{
    setObjectName(QStringLiteral("frmCadUsuario"));
    setWindowTitle(QStringLiteral("Cadastro de Usuários"));
    // The order here is the one Criterio() follows in MontaQry: criterion 1 searches by login, any
    // other by name.
    LocalizarPor({QStringLiteral("Nome"), QStringLiteral("Login")});

    tbtRedefinirSenha = new QAction(style()->standardIcon(QStyle::SP_DialogResetButton), QStringLiteral("Redefinir &senha"),
                                    this);
    tbtRedefinirSenha->setObjectName(QStringLiteral("tbtRedefinirSenha"));
    const QString dica = QStringLiteral("Dá ao usuário uma senha provisória, que ele troca no próximo acesso");
    tbtRedefinirSenha->setToolTip(dica);
    tbtRedefinirSenha->setStatusTip(dica);
    ToolBar1->addSeparator();
    ToolBar1->addAction(tbtRedefinirSenha);
    if (QWidget *w = ToolBar1->widgetForAction(tbtRedefinirSenha))
        w->setObjectName(QStringLiteral("tbtRedefinirSenha"));
    // Ties the action to the administration right, so VerificaPermissao in tbtRedefinirSenhaClick
    // checks it.
    DefineOperacao(tbtRedefinirSenha, Administracao::cdAdministracao);
    connect(tbtRedefinirSenha, &QAction::triggered, this, [this] { protegido([this] { tbtRedefinirSenhaClick(); }); });

    edtNmPessoa = Controle<QLineEdit>(QStringLiteral("Nome"), QStringLiteral("edtNmPessoa"));
    edtNmPessoa->setMaxLength(150);
    edtNmLogin = Controle<QLineEdit>(QStringLiteral("Login"), QStringLiteral("edtNmLogin"));
    edtNmLogin->setMaxLength(50);

    CmbDepartamento = ListaComBusca(QStringLiteral("Departamento"), QStringLiteral("CmbDepartamento"),
                                    QStringLiteral("Pesquisar um Departamento..."), btnDepartamento);

    CmbFilial = Controle<QComboBox>(QStringLiteral("Filial"), QStringLiteral("CmbFilial"));
    CmbFilial->setMaxVisibleItems(20);
    chbAtivo = Controle<QCheckBox>(QString(), QStringLiteral("chbAtivo"));
    chbAtivo->setText(QStringLiteral("Ativo"));
    chbSemControleHorario = Controle<QCheckBox>(QString(), QStringLiteral("chbSemControleHorario"));
    chbSemControleHorario->setText(QStringLiteral("Sem controle de horário"));
    chbSemControleHorario->setToolTip(
        QStringLiteral("O usuário entra a qualquer hora, sem o horário de trabalho do cadastro de pessoal"));
    lblHorarioTrabalho = Controle<QLabel>(QStringLiteral("Horário de trabalho"), QStringLiteral("lblHorarioTrabalho"));
    lblHorarioTrabalho->setWordWrap(true);
    lsvGrupos = Controle<TListaVinculos>(QStringLiteral("Grupos"), QStringLiteral("lsvGrupos"));
    lsvGrupos->defineColunas({QStringLiteral("Grupo"), QStringLiteral("Tipo")}, {300, 90});
    lsvGrupos->setMinimumHeight(130);
    lsvFiliais = Controle<TListaVinculos>(QStringLiteral("Filiais visíveis"), QStringLiteral("lsvFiliais"));
    lsvFiliais->defineColunas({QStringLiteral("Filial"), QStringLiteral("Empresa")}, {250, 140});
    lsvFiliais->setMinimumHeight(130);
    lblSenha = Controle<QLabel>(QStringLiteral("Senha"), QStringLiteral("lblSenha"));
    lblSenha->setWordWrap(true);
    Obrigatorio(edtNmPessoa, QStringLiteral("É obrigatório informar o Nome do usuário!"));
    Obrigatorio(edtNmLogin, QStringLiteral("É obrigatório informar o Login!"));
    Obrigatorio(CmbFilial, QStringLiteral("É obrigatório a escolha de uma Filial!"));

    DefineProcedimentos(QStringLiteral("SPIsegUsuarioAdministracao"), QStringLiteral("SPUsegUsuarioAdministracao"),
                        QStringLiteral("SPDsegUsuarioAdministracao"));
    // Declares the key idPessoa and the six value parameters with null values; PreencheParametros
    // later sets these same names from the editors.
    DefineChave(QStringLiteral("idPessoa"), TProcedimento::EntradaSaida, [](TProcedimento &sp) {
        sp.param(QStringLiteral("nmPessoa"), QMetaType::QString, QVariant())
            .param(QStringLiteral("nmLogin"), QMetaType::QString, QVariant())
            .param(QStringLiteral("idDepartamento"), QMetaType::Int, QVariant())
            .param(QStringLiteral("idFilial"), QMetaType::Int, QVariant())
            .param(QStringLiteral("dtInativo"), QMetaType::QDateTime, QVariant())
            .param(QStringLiteral("flBurlaLimiteHorarioExpediente"), QMetaType::Bool, QVariant());
    });

    connect(btnDepartamento, &QToolButton::clicked, this, [this] { protegido([this] { btnDepartamentoClick(); }); });
    // The user's own branch is always one he sees: choosing it ticks it.
    connect(CmbFilial, &QComboBox::activated, this, [this] { marcaFilialDoUsuario(); });
    resize(760, 640);
}

// ---------------------------------------------------------------------------
// hooks

void TfrmCadUsuario::MontaQry(bool PreencherCampos)
{
    // The first seven columns are raw values read by SetFields; the bracketed aliases are the grid
    // columns that SetVisible shows. nnSenha is tested in order: NULL gives 0, the SemSenha marker
    // gives 1, an expiry at or before GETDATE() gives 2, anything else 3. So a marker with a past
    // expiry still reads 1. Situação uses GETDATE(), while the editor's box uses Sessao().agora().
    QRY.add(QStringLiteral("Select ") + Top100()
            + QStringLiteral("U.idPessoa, P.nmPessoa, U.nmLogin, U.idDepartamento, U.idFilial, U.dtInativo,"))
        .add(QStringLiteral("       U.flBurlaLimiteHorarioExpediente,"))
        .add(QStringLiteral("       P.nmPessoa AS [Nome], U.nmLogin AS [Login], D.nmDepartamento AS [Departamento],"))
        .add(QStringLiteral("       F.nmFilial AS [Filial],"))
        .add(QStringLiteral("       CASE WHEN U.dtInativo IS NULL OR U.dtInativo > GETDATE() THEN 'Ativo' ELSE 'Inativo' END"))
        .add(QStringLiteral("         AS [Situação],"))
        .add(QStringLiteral("       CASE WHEN U.dsSenha IS NULL THEN 0 WHEN U.dsSenha = :semSenha THEN 1"))
        .add(QStringLiteral("            WHEN U.dtVencimentoSenha <= GETDATE() THEN 2 ELSE 3 END AS nnSenha"))
        .add(QStringLiteral("From segUsuario U WITH (NOLOCK)"))
        .add(QStringLiteral("Join tbgPessoa P WITH (NOLOCK) On P.idPessoa = U.idPessoa"))
        .add(QStringLiteral("Left Join tbgDepartamento D WITH (NOLOCK) On D.idDepartamento = U.idDepartamento"))
        .add(QStringLiteral("Left Join tbgFilial F WITH (NOLOCK) On F.idFilial = U.idFilial"))
        .add(QStringLiteral(" Where 1 = 1"))
        .bind(QStringLiteral("semSenha"), SemSenha);
    // Only when FiltraChave says so, the list is narrowed to the one user in ChaveID, which is how
    // a single row is refetched.
    if (FiltraChave(PreencherCampos))
        QRY.add(QStringLiteral(" and U.idPessoa = :ChaveID")).bind(QStringLiteral("ChaveID"), ChaveID);
    if (Localizando()) {
        QRY.add(Criterio() == 1 ? QStringLiteral(" and U.nmLogin LIKE :texto") : QStringLiteral(" and P.nmPessoa LIKE :texto"))
            .bind(QStringLiteral("texto"), TextoContem());
    }
    QRY.add(QStringLiteral(" Order by P.nmPessoa") + Limite100());
}

void TfrmCadUsuario::RetornaDados()
{
    // Both combos select idDepartamento and idFilial, so callers must set these keys first, as
    // SetFields does.
    montaDepartamentos();
    montaFiliais();
}

void TfrmCadUsuario::montaDepartamentos()
{
    TConsulta q(QStringLiteral("Select idDepartamento, nmDepartamento From tbgDepartamento WITH (NOLOCK) "
                               "Order by nmDepartamento"));
    Sessao().MontaCbb(QStringLiteral(" -- SELECIONE O DEPARTAMENTO -- "), QStringLiteral("idDepartamento"),
                      QStringLiteral("nmDepartamento"), CmbDepartamento, q);
    SelecionaChave(CmbDepartamento, idDepartamento);
}

void TfrmCadUsuario::montaFiliais()
{
    // Branches in use; a deactivated one only when it is the user's.
    TConsulta q;
    // The :idFilial clause keeps a deactivated branch listed when it is the user's own, so the
    // combo can still select it; a new user has idFilial 0.
    q.add(QStringLiteral("Select F.idFilial, F.nmFilial From tbgFilial F WITH (NOLOCK)"))
        .add(QStringLiteral("Where F.flDesativada IS NULL OR F.flDesativada = 0 OR F.idFilial = :idFilial"))
        .add(QStringLiteral("Order by F.nmFilial"))
        .bind(QStringLiteral("idFilial"), idFilial);
    Sessao().MontaCbb(QStringLiteral(" -- SELECIONE A FILIAL -- "), QStringLiteral("idFilial"), QStringLiteral("nmFilial"),
                      CmbFilial, q);
    SelecionaChave(CmbFilial, idFilial);
}

// tbtIncluiClick calls this with 0 to fill both lists for a new user; SetFields calls it with the
// current user.
void TfrmCadUsuario::montaListas(int idPessoa)
{
    TConsulta g;
    g.add(QStringLiteral("Select G.idGrupo, G.nmGrupo,"))
        .add(QStringLiteral("       CASE WHEN G.flExclusao = 1 THEN 'Restrição' ELSE 'Permissão' END AS nmTipo,"))
        .add(QStringLiteral("       UG.idGrupo AS idMarcado"))
        .add(QStringLiteral("From SegGrupo G WITH (NOLOCK)"))
        .add(QStringLiteral("Left Join segUsuarioGrupo UG WITH (NOLOCK) On UG.idGrupo = G.idGrupo And UG.idPessoa = :idPessoa"))
        .add(QStringLiteral("Order by G.nmGrupo"))
        .bind(QStringLiteral("idPessoa"), idPessoa);
    // Column 2 (the Permissão/Restrição text) is shown beside the name. The tick comes from column
    // 3, which the left join leaves null when the user is not in the group.
    lsvGrupos->carrega(g, {.colunasExtras = {2}, .marca = TListaVinculos::Marca::PelaColuna, .colunaMarca = 3});

    // Branches in use, and the deactivated ones the user still sees (kept
    // unless unticked).
    TConsulta f;
    f.add(QStringLiteral("Select F.idFilial, F.nmFilial, E.nmFantasia, VF.idFilial AS idMarcado"))
        .add(QStringLiteral("From tbgFilial F WITH (NOLOCK)"))
        .add(QStringLiteral("Left Join tbgEmpresa E WITH (NOLOCK) On E.idEmpresa = F.idEmpresa"))
        .add(QStringLiteral("Left Join segVisibilidadeFilial VF WITH (NOLOCK) On VF.idFilial = F.idFilial And VF.idUsuario = :idPessoa"))
        .add(QStringLiteral("Where (F.flDesativada IS NULL OR F.flDesativada = 0 OR VF.idFilial IS NOT NULL)"))
        .add(QStringLiteral("Order by F.nmFilial"))
        .bind(QStringLiteral("idPessoa"), idPessoa);
    // Same layout as the groups: the company name is shown, and the tick comes from the user's row
    // in segVisibilidadeFilial.
    lsvFiliais->carrega(f, {.colunasExtras = {2}, .marca = TListaVinculos::Marca::PelaColuna, .colunaMarca = 3});
}

// The working hours come from the personnel database (the employee linked to
// the user, his schedule); this register shows them and does not change them.
void TfrmCadUsuario::mostraHorario(int idPessoa)
{
    // A new user (0) or an invalid key cannot have an employee link, so no query is run.
    if (idPessoa <= 0) {
        lblHorarioTrabalho->setText(QStringLiteral("Sem vínculo com funcionário no cadastro de pessoal."));
        return;
    }
    TConsulta q;
    // TOP 1 without an Order by: when several employees name this user, only one of them is shown.
    q.add(QStringLiteral("Select TOP 1 FL.nmFuncionario, H.nmHorarioDeTrabalho"))
        .add(QStringLiteral("From dbFolha..vwUltimaCarreiraFuncionario FL WITH (NOLOCK)"))
        .add(QStringLiteral("Left Join dbFolha..folFuncionario F WITH (NOLOCK) On F.idFuncionario = FL.idFuncionario"))
        .add(QStringLiteral("Left Join tbgHorarioDeTrabalho H WITH (NOLOCK) On H.idHorarioDeTrabalho = F.idHorarioDeTrabalho"))
        .add(QStringLiteral("Where FL.idUsuario = :idPessoa"))
        .bind(QStringLiteral("idPessoa"), idPessoa);
    q.abre();
    if (!q.proximo()) {
        lblHorarioTrabalho->setText(QStringLiteral("Sem vínculo com funcionário no cadastro de pessoal."));
        return;
    }
    const QString funcionario = q.valor(0).toString().trimmed();
    const QString horario = q.valor(1).toString().trimmed();
    // With schedule "08-18" and employee "X" the label reads "08-18 (funcionário X, cadastro de
    // pessoal)". An employee with no schedule gets the other text.
    lblHorarioTrabalho->setText(horario.isEmpty()
                                    ? QStringLiteral("Funcionário %1, sem horário no cadastro de pessoal.").arg(funcionario)
                                    : QStringLiteral("%1 (funcionário %2, cadastro de pessoal).").arg(horario, funcionario));
}

void TfrmCadUsuario::SetVisible()
{
    AdicionaColuna(QStringLiteral("Nome"), QStringLiteral("Nome"), 220);
    AdicionaColuna(QStringLiteral("Login"), QStringLiteral("Login"), 110);
    AdicionaColuna(QStringLiteral("Departamento"), QStringLiteral("Departamento"), 150);
    AdicionaColuna(QStringLiteral("Filial"), QStringLiteral("Filial"), 140);
    AdicionaColuna(QStringLiteral("Situação"), QStringLiteral("Situação"), 70);
}

bool TfrmCadUsuario::ativoGravado() const
{
    // Uses the dtInativo kept by SetFields; a new user has a null one and reads as active.
    return ativo(m_dtInativo);
}

void TfrmCadUsuario::PreencheParametros(TProcedimento &sp)
{
    // The deactivation date stays as stored unless the flag changed: set
    // now when unticked, cleared when ticked again.
    QVariant dtInativo;
    // Worked cases. On update with the box unchanged, the stored date is kept: null stays a typed
    // null, and a future date stays as it is. A stored active user whose box was unticked gets
    // DataServidor(). A stored inactive user whose box was ticked gets a null. On insert only the
    // box counts.
    if (Op == TOperacao::u && chbAtivo->isChecked() == ativoGravado())
        dtInativo = m_dtInativo.isNull() ? dataNula() : m_dtInativo;
    else
        dtInativo = chbAtivo->isChecked() ? dataNula() : QVariant(Sessao().DataServidor());
    sp.param(QStringLiteral("nmPessoa"), QMetaType::QString, edtNmPessoa->text().trimmed())
        .param(QStringLiteral("nmLogin"), QMetaType::QString, edtNmLogin->text().trimmed())
        .param(QStringLiteral("idDepartamento"), QMetaType::Int, ChaveOuNulo(CmbDepartamento))
        .param(QStringLiteral("idFilial"), QMetaType::Int, ChaveOuNulo(CmbFilial))
        .param(QStringLiteral("dtInativo"), QMetaType::QDateTime, dtInativo)
        .param(QStringLiteral("flBurlaLimiteHorarioExpediente"), QMetaType::Bool, chbSemControleHorario->isChecked());
}

// Inside the save's transaction, before the user's row is written: what the
// audit trail compares with, and how many administrators there were.
void TfrmCadUsuario::SetInsert()
{
    // A new user has no previous data: an empty TDados with existe false, so the audit shows empty
    // "before" values.
    m_antes = TDados{};
    // Counted before the write, so ConfereAdministradores can compare it with the count after the
    // links change.
    m_administradoresAntes = Administracao::ContaAdministradores();
    TCadAdministracao::SetInsert();
}

void TfrmCadUsuario::SetUpdate()
{
    // Read inside the save's transaction, before the procedure changes the row.
    m_antes = LeDados(ChaveID);
    m_administradoresAntes = Administracao::ContaAdministradores();
    TCadAdministracao::SetUpdate();
}

void TfrmCadUsuario::SetFields()
{
    // With no current row the editors keep whatever they held.
    if (QryVazia())
        return;
    ChaveID = Campo(QStringLiteral("idPessoa")).toInt();
    edtNmPessoa->setText(Campo(QStringLiteral("nmPessoa")).toString().trimmed());
    edtNmLogin->setText(Campo(QStringLiteral("nmLogin")).toString().trimmed());
    // The keys and m_dtInativo are set before RetornaDados and ativoGravado, which read them.
    idDepartamento = Campo(QStringLiteral("idDepartamento")).toInt();
    idFilial = Campo(QStringLiteral("idFilial")).toInt();
    m_dtInativo = Campo(QStringLiteral("dtInativo"));
    chbAtivo->setChecked(ativoGravado());
    chbSemControleHorario->setChecked(Campo(QStringLiteral("flBurlaLimiteHorarioExpediente")).toBool());
    // nnSenha 0 to 3 as computed in MontaQry; values above 3 also give the last text.
    lblSenha->setText(textoSenha(Campo(QStringLiteral("nnSenha")).toInt()));
    RetornaDados();
    montaListas(ChaveID);
    mostraHorario(ChaveID);
}

void TfrmCadUsuario::Foco()
{
    edtNmPessoa->setFocus();
    edtNmPessoa->selectAll();
}

void TfrmCadUsuario::marcaFilialDoUsuario()
{
    // The placeholder row (index 0) and no selection (-1) tick nothing, the same test
    // GravaComplementos uses.
    if (CmbFilial->currentIndex() <= 0)
        return;
    // A branch missing from the list gives no item and nothing is ticked; GravaComplementos still
    // adds it to the saved links.
    if (QTreeWidgetItem *item = lsvFiliais->itemDaChave(TGeral::CbbChave(CmbFilial)))
        item->setCheckState(0, Qt::Checked);
}

void TfrmCadUsuario::btnDepartamentoClick()
{
    // The list is rebuilt only when Escolhe returns true; montaDepartamentos then selects
    // idDepartamento.
    if (!Escolhe(QStringLiteral("EscolheDepartamento"), idDepartamento))
        return;
    montaDepartamentos();
    CmbDepartamento->setFocus();
}

// ---------------------------------------------------------------------------
// save

TfrmCadUsuario::TDados TfrmCadUsuario::LeDados(int idPessoa)
{
    // No NOLOCK: inside a save this reads the save's own writes.
    TDados d;
    TConsulta q;
    // Left joins: a user whose person, department or branch row is missing is still read, with
    // those texts empty. flAtivo uses GETDATE(), as the list does.
    q.add(QStringLiteral("Select P.nmPessoa, U.nmLogin, D.nmDepartamento, F.nmFilial, U.flBurlaLimiteHorarioExpediente,"))
        .add(QStringLiteral("       CASE WHEN U.dtInativo IS NULL OR U.dtInativo > GETDATE() THEN 1 ELSE 0 END AS flAtivo"))
        .add(QStringLiteral("From segUsuario U"))
        .add(QStringLiteral("Left Join tbgPessoa P On P.idPessoa = U.idPessoa"))
        .add(QStringLiteral("Left Join tbgDepartamento D On D.idDepartamento = U.idDepartamento"))
        .add(QStringLiteral("Left Join tbgFilial F On F.idFilial = U.idFilial"))
        .add(QStringLiteral("Where U.idPessoa = :idPessoa"))
        .bind(QStringLiteral("idPessoa"), idPessoa);
    q.abre();
    // No row leaves existe false and every text empty.
    if (!q.proximo())
        return d;
    d.existe = true;
    d.nome = q.valor(0).toString().trimmed();
    d.login = q.valor(1).toString().trimmed();
    d.departamento = q.valor(2).toString().trimmed();
    d.filial = q.valor(3).toString().trimmed();
    d.semControleHorario = q.valor(4).toBool();
    d.ativo = q.valor(5).toInt() == 1;
    // Closed before the two list queries are opened.
    q.fecha();
    TConsulta g;
    g.add(QStringLiteral("Select G.nmGrupo From segUsuarioGrupo UG Join SegGrupo G On G.idGrupo = UG.idGrupo"))
        .add(QStringLiteral("Where UG.idPessoa = :idPessoa Order by G.nmGrupo"))
        .bind(QStringLiteral("idPessoa"), idPessoa);
    // Both lists are sorted by name, so the same set joins to the same text before and after, and
    // the audit sees no change.
    d.grupos = textos(g);
    TConsulta f;
    f.add(QStringLiteral("Select F.nmFilial From segVisibilidadeFilial VF Join tbgFilial F On F.idFilial = VF.idFilial"))
        .add(QStringLiteral("Where VF.idUsuario = :idPessoa Order by F.nmFilial"))
        .bind(QStringLiteral("idPessoa"), idPessoa);
    d.filiais = textos(f);
    return d;
}

// Logins compare without case (the column's collation): "Maria" is "maria".
bool TfrmCadUsuario::ConfereRegistro()
{
    const QString login = edtNmLogin->text().trimmed();
    TConsulta q;
    q.add(QStringLiteral("Select TOP 1 U.nmLogin, P.nmPessoa From segUsuario U WITH (NOLOCK)"))
        .add(QStringLiteral("Left Join tbgPessoa P WITH (NOLOCK) On P.idPessoa = U.idPessoa"))
        .add(QStringLiteral("Where U.nmLogin = :login And U.idPessoa <> :idPessoa"))
        .bind(QStringLiteral("login"), login)
        .bind(QStringLiteral("idPessoa"), Op == TOperacao::u ? ChaveID : 0);
    q.abre();
    if (!q.proximo())
        return true;
    // The message names the user who holds the login, and the focus goes back to the login editor.
    return Recusa(QStringLiteral("O login '%1' já é usado pelo usuário %2 (login '%3').\n\nEscolha outro login.")
                      .arg(login, q.valor(1).toString().trimmed(), q.valor(0).toString().trimmed()),
                  edtNmLogin);
}

void TfrmCadUsuario::GravaComplementos()
{
    const int id = ChaveID;
    // The user's group links become exactly the ticked groups.
    SubstituiVinculos(VinculosDoPar(QStringLiteral("segUsuarioGrupo"), QStringLiteral("idPessoa"), QStringLiteral("idGrupo")), id, lsvGrupos->chavesMarcadas());
    // The user logs in at his own branch: it is always among those he sees.
    QList<int> filiais = lsvFiliais->chavesMarcadas();
    // With ticked branches {3, 5} and own branch 7, the saved set is {3, 5, 7}; with own branch 5
    // it stays {3, 5}.
    const int propria = CmbFilial->currentIndex() > 0 ? TGeral::CbbChave(CmbFilial) : 0;
    if (propria > 0 && !filiais.contains(propria))
        filiais.append(propria);
    SubstituiVinculos(VinculosDoPar(QStringLiteral("segVisibilidadeFilial"), QStringLiteral("idUsuario"),
                                    QStringLiteral("idFilial")),
                      id, filiais);

    // Read after the writes, inside the same transaction, so the "after" values are the ones being
    // committed.
    const TDados depois = LeDados(id);
    const QString lista = QStringLiteral(", ");
    // One row per field, with its before and after text. For a new user Situação and the hours
    // flag have an empty "before" instead of a default value.
    Administracao::Audita(
        kCadastro, id, depois.login,
        {{QStringLiteral("Nome"), m_antes.nome, depois.nome},
         {QStringLiteral("Login"), m_antes.login, depois.login},
         {QStringLiteral("Departamento"), m_antes.departamento, depois.departamento},
         {QStringLiteral("Filial"), m_antes.filial, depois.filial},
         {QStringLiteral("Situação"), m_antes.existe ? situacao(m_antes.ativo) : QString(), situacao(depois.ativo)},
         {QStringLiteral("Sem controle de horário"),
          m_antes.existe ? Administracao::TextoAuditado(m_antes.semControleHorario) : QString(),
          Administracao::TextoAuditado(depois.semControleHorario)},
         {QStringLiteral("Grupos"), m_antes.grupos.join(lista), depois.grupos.join(lista)},
         {QStringLiteral("Filiais visíveis"), m_antes.filiais.join(lista), depois.filiais.join(lista)}});

    // Going from active to inactive gets the deactivation text; any other save that loses the last
    // administrator can only have done it through the groups.
    const QString mensagem = m_antes.ativo && !depois.ativo
        ? QStringLiteral("O usuário '%1' é o último administrador do sistema e não pode ser desativado.\n\n"
                         "Dê o direito de Administração a outro usuário antes de desativá-lo.")
        : QStringLiteral("O usuário '%1' é o último administrador do sistema: os grupos que lhe dão o direito de "
                         "Administração não podem ser retirados.\n\nDê este direito a outro usuário antes.");
    // Given the count taken before the write and the text for this case.
    Administracao::ConfereAdministradores(m_administradoresAntes, mensagem.arg(depois.login));
}

void TfrmCadUsuario::tbtIncluiClick()
{
    TCadAdministracao::tbtIncluiClick();
    // The rest runs only when the base class actually entered insert mode.
    if (Op != TOperacao::i)
        return;
    // Cleared before the lists, label and hours are rebuilt for a blank user.
    idDepartamento = idFilial = 0;
    m_dtInativo = QVariant();
    chbAtivo->setChecked(true);
    lblSenha->setText(textoSenha(1));
    montaListas(0);
    mostraHorario(0);
}

// ---------------------------------------------------------------------------
// delete or deactivate

TfrmCadUsuario::Exclusao TfrmCadUsuario::examinaExclusao(int idPessoa) const
{
    // Checked in order: already gone, then unlinked records, then the trial delete.
    if (!usuarioExiste(idPessoa))
        return Exclusao::Excluido;
    if (temRegistrosSemChave(idPessoa))
        return Exclusao::EmUso;
    // The delete is tried and undone: a row of any table that names the user
    // through a key refuses it, on either database.
    TTransacao transacao;
    const int antes = Administracao::ContaAdministradores();
    TProcedimento sp(QStringLiteral("SPDsegUsuarioAdministracao"));
    sp.param(QStringLiteral("idPessoa"), QMetaType::Int, idPessoa);
    sp.executa();
    // A return of -1 means the delete procedure refused.
    if (sp.retorno() == -1)
        return Exclusao::EmUso;
    // Example: one administrator, and it is this user. The count goes from 1 to 0 inside the
    // trial, so this case is reported. A count of 0 already before does not block the delete.
    if (antes > 0 && Administracao::ContaAdministradores() == 0)
        return Exclusao::UltimoAdministrador;
    return Exclusao::Livre;
}

void TfrmCadUsuario::tbtExcluiClick()
{
    // NaoExclui is the permission flag for deleting in this window.
    if (!VerificaPermissao(tbtExclui, NaoExclui, QStringLiteral("Sem permissão para Excluir nesta janela!")))
        return;
    if (QryVazia()) {
        // With no row, the base class handles the click.
        TCadAdministracao::tbtExcluiClick();
        return;
    }
    const int id = Campo(QStringLiteral("idPessoa")).toInt();
    const QString login = Campo(QStringLiteral("nmLogin")).toString().trimmed();
    const QString nome = Campo(QStringLiteral("nmPessoa")).toString().trimmed();
    switch (examinaExclusao(id)) {
    case Exclusao::Excluido:
        // The base class reports the deletion that another user made.
        TCadAdministracao::tbtExcluiClick(); // tells that another user deleted it
        return;
    case Exclusao::UltimoAdministrador:
        Sessao().MSG_OK(QStringLiteral("O usuário '%1' é o último administrador do sistema e não pode ser excluído.\n\n"
                                       "Dê o direito de Administração a outro usuário antes.")
                            .arg(login),
                        true);
        return;
    case Exclusao::EmUso:
        // Read from the list row, so an already deactivated user is not offered deactivation
        // again.
        if (!ativo(Campo(QStringLiteral("dtInativo")))) {
            Sessao().MSG_OK(QStringLiteral("O usuário '%1' tem registros no sistema e não pode ser excluído. Ele já está "
                                           "desativado.")
                                .arg(login));
            return;
        }
        if (Sessao().MSG_SIM_NAO(QStringLiteral("O usuário '%1' tem registros no sistema e não pode ser excluído.\n\n"
                                                "Deseja desativá-lo? Ele não poderá mais entrar no programa, e os seus "
                                                "registros serão mantidos.")
                                     .arg(login))
            == IServicos::mrYes)
            desativa();
        return;
    case Exclusao::Livre:
        break;
    }
    // Set only around the base delete, so ExcluiComplementos, which runs inside it, has the user's
    // data; cleared afterwards.
    m_excluindo = {id, login, nome};
    TCadAdministracao::tbtExcluiClick();
    m_excluindo = {};
}

void TfrmCadUsuario::ExcluiComplementos()
{
    // In the delete's transaction: the trail's row goes or stays with it.
    Administracao::Audita(kCadastro, m_excluindo.id, m_excluindo.login,
                          {{kCadastro, QStringLiteral("%1 (%2)").arg(m_excluindo.nome, m_excluindo.login),
                            QStringLiteral("excluído")}});
}

void TfrmCadUsuario::desativa()
{
    // Enters edit mode through the base class; it may refuse, for example for lack of permission.
    TCadAdministracao::tbtAlteraClick();
    if (Op != TOperacao::u)
        return;
    // Unticking makes PreencheParametros store the server date, and the save then runs its usual
    // checks and audit.
    chbAtivo->setChecked(false);
    tbtGravaClick();
    if (Op == TOperacao::u) // refused: the stored record again
        tbtCancelaClick();
}

// ---------------------------------------------------------------------------
// password

QString TfrmCadUsuario::SenhaProvisoria()
{
    // 54 symbols, leaving out I, L, O, i, l, o, 0 and 1.
    static const QString simbolos = QStringLiteral("ABCDEFGHJKMNPQRSTUVWXYZabcdefghjkmnpqrstuvwxyz23456789");
    QRandomGenerator *gerador = QRandomGenerator::system();
    QString senha;
    auto temDigito = [](const QString &s) { return std::any_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); }); };
    auto temLetra = [](const QString &s) { return std::any_of(s.begin(), s.end(), [](QChar c) { return c.isLetter(); }); };
    do {
        senha.clear();
        // Ten symbols, each picked uniformly by the system generator.
        for (int i = 0; i < 10; ++i)
            senha.append(simbolos.at(int(gerador->bounded(quint32(simbolos.size())))));
    } while (!temDigito(senha) || !temLetra(senha));
    return senha;
}

void TfrmCadUsuario::tbtRedefinirSenhaClick()
{
    // Nothing else denies this action, so only the action's own right is checked.
    bool nao = false;
    if (!VerificaPermissao(tbtRedefinirSenha, nao, QStringLiteral("Sem permissão para Redefinir a senha nesta janela!")))
        return;
    // The reload below calls SetFields, which would overwrite values being typed.
    if (Op == TOperacao::i || Op == TOperacao::u) {
        Sessao().MSG_OK(QStringLiteral("Grave ou cancele o cadastro antes de redefinir a senha."), true);
        return;
    }
    if (QryVazia())
        return;
    const int id = Campo(QStringLiteral("idPessoa")).toInt();
    const QString login = Campo(QStringLiteral("nmLogin")).toString().trimmed();
    if (Sessao().MSG_SIM_NAO(QStringLiteral("Deseja redefinir a senha do usuário '%1'?\n\nUma senha provisória será "
                                            "gerada e mostrada uma única vez; no próximo acesso o usuário deverá "
                                            "trocá-la.")
                                 .arg(login))
        != IServicos::mrYes)
        return;
    // Only the digest from TGeral::DigestoSenha is stored; the clear text lives only in this call.
    const QString senha = SenhaProvisoria();
    {
        TTransacao transacao;
        // Expired now: the login asks for a new password before letting him in.
        TProcedimento sp(QStringLiteral("SPUsegUsuarioAlteracaoSenha"));
        // An expiry equal to the server's now makes MontaQry report nnSenha 2, so the login asks
        // for a new password.
        sp.param(QStringLiteral("idPessoa"), QMetaType::Int, id)
            .param(QStringLiteral("dtVencimentoSenha"), QMetaType::QDateTime, Sessao().DataServidor())
            .param(QStringLiteral("dsSenha"), QMetaType::QString, TGeral::DigestoSenha(senha));
        sp.executaGravacao();
        // The audit row carries no password, only the word "redefinida".
        Administracao::Audita(kCadastro, id, login, {{QStringLiteral("Senha"), QString(), QStringLiteral("redefinida")}});
        // The password change and its audit row are confirmed together.
        transacao.confirma();
    }
    // The row is reloaded so the password label shows the new state.
    ChaveID = id;
    AbreQRY(true);
    MostraQtd();
    MostraColunas();
    SetFields();
    // The only place the temporary password is shown.
    Sessao().MSG_OK(QStringLiteral("A senha do usuário '%1' foi redefinida.\n\nSenha provisória: %2\n\nInforme-a ao "
                                   "usuário. No próximo acesso o programa pedirá que ele a troque.")
                        .arg(login, senha));
}

// ---------------------------------------------------------------------------

void RegistraCadastroUsuarios()
{
    // Registers how the window is created under its class name.
    RegistroJanelas::registra(QStringLiteral("TfrmCadUsuario"), [] { CriaForm<TfrmCadUsuario>(false); });
}
