/*
 * Registers six reference-data registers and four picker dialogs by name, then defines each
 * register as a subclass of TCadAdministracao that fills in the same set of hooks. The constructor
 * builds the controls, marks the required ones, and names the procedures and the key. MontaQry
 * builds the listing SQL with an optional key filter and an optional text search. SetVisible names
 * the grid columns. SetFields copies the current row into the controls; forms with a combo first
 * store the row's foreign keys, then call RetornaDados, which rebuilds the lists from their tables
 * and reselects those keys. PreencheParametros reads the controls back into the procedure
 * parameters.
 */
#include "admin/cadorganizacao.h"

#include "data/administracao.h"
#include "ui/fabrica.h"
#include "ui/icones.h"
#include "ui/permissoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Converts a query field to text with the surrounding blanks removed; a null field yields an empty
// string.
QString texto(const QVariant &v)
{
    return v.toString().trimmed();
}

// The picker of a register for the lookup lists of the others.
template<typename T>
void registraSeletor(const QString &nome)
{
    // The handler reads the caller's input map e and fills the output map s; "esquerda" and "topo"
    // become 0 when absent, because value() of a missing key is an invalid QVariant and its
    // toInt() is 0.
    RegistroJanelas::registraDialogo(nome, [](QWidget *, const QVariantMap &e, QVariantMap &s) {
        QPointer<T> seletor;
        const int r = CriaFormSP<T>(seletor, true, false, e.value(QStringLiteral("esquerda")).toInt(),
                                    e.value(QStringLiteral("topo")).toInt());
        // The session's Coringa is copied into the output map only after CriaFormSP has returned
        // its result.
        s.insert(QStringLiteral("Coringa"), Sessao().Coringa);
        // Accepted maps to 1; every other dialog result maps to 2.
        return r == QDialog::Accepted ? 1 : 2;
    });
}

} // namespace

// Names are matched as plain strings, so each one here must equal the name callers ask for, for
// example "EscolheEmpresa", which the branch form's search button passes to Escolhe.
void RegistraCadastrosOrganizacao()
{
    // Every register gets a form entry, but TfrmCadRegional and TfrmCadAssunto get no picker
    // below.
    RegistroJanelas::registra(QStringLiteral("TfrmCadEmpresa"), [] { CriaForm<TfrmCadEmpresa>(false); });
    RegistroJanelas::registra(QStringLiteral("TfrmCadFilial"), [] { CriaForm<TfrmCadFilial>(false); });
    RegistroJanelas::registra(QStringLiteral("TfrmCadRegional"), [] { CriaForm<TfrmCadRegional>(false); });
    RegistroJanelas::registra(QStringLiteral("TfrmCadDepartamento"), [] { CriaForm<TfrmCadDepartamento>(false); });
    RegistroJanelas::registra(QStringLiteral("TfrmCadDestino"), [] { CriaForm<TfrmCadDestino>(false); });
    RegistroJanelas::registra(QStringLiteral("TfrmCadAssunto"), [] { CriaForm<TfrmCadAssunto>(false); });
    registraSeletor<TfrmCadEmpresa>(QStringLiteral("EscolheEmpresa"));
    registraSeletor<TfrmCadDepartamento>(QStringLiteral("EscolheDepartamento"));
    registraSeletor<TfrmCadDestino>(QStringLiteral("EscolheDestino"));
    registraSeletor<TfrmCadFilial>(QStringLiteral("EscolheFilial"));
}

// ---------------------------------------------------------------------------
// companies

TfrmCadEmpresa::TfrmCadEmpresa(QWidget *parent) : TCadAdministracao(parent)
{
    setWindowTitle(QStringLiteral("Cadastro de Empresas"));
    // Two search criteria; MontaQry filters on nmRazaoSocial for criterion 1 and on nmFantasia for
    // any other value.
    LocalizarPor({QStringLiteral("Nome Fantasia"), QStringLiteral("Razão Social")});
    edtNmFantasia = Controle<QLineEdit>(QStringLiteral("Nome Fantasia*"), QStringLiteral("edtNmFantasia"));
    edtNmFantasia->setMaxLength(100);
    edtNmRazaoSocial = Controle<QLineEdit>(QStringLiteral("Razão Social"), QStringLiteral("edtNmRazaoSocial"));
    edtNmRazaoSocial->setMaxLength(150);
    chbFlDesativado = Controle<QCheckBox>(QString(), QStringLiteral("chbFlDesativado"));
    chbFlDesativado->setText(QStringLiteral("Desativada"));
    Obrigatorio(edtNmFantasia, QStringLiteral("É obrigatório informar o Nome Fantasia da empresa!"));
    // DefineProcedimentos receives the table name, and DefineChave names the key idEmpresa as
    // EntradaSaida with a callback that adds no parameters.
    DefineProcedimentos(QStringLiteral("tbgEmpresa"));
    DefineChave(QStringLiteral("idEmpresa"), TProcedimento::EntradaSaida, [](TProcedimento &) {});
}

void TfrmCadEmpresa::MontaQry(bool PreencherCampos)
{
    // The leading plain fields are read back by SetFields through Campo. The bracketed aliases
    // carry the same names that SetVisible passes to AdicionaColuna, so renaming one side means
    // renaming the other. Filiais counts the company's branches in a subquery. "Where 1 = 1" lets
    // each optional filter below start with " and".
    QRY.add(QStringLiteral("Select ") + Top100() + QStringLiteral("E.idEmpresa, E.nmFantasia, E.nmRazaoSocial, E.flDesativado,"))
        .add(QStringLiteral("       E.nmFantasia AS [Nome Fantasia], E.nmRazaoSocial AS [Razão Social],"))
        .add(QStringLiteral("       (Select COUNT(*) From tbgFilial F WITH (NOLOCK) Where F.idEmpresa = E.idEmpresa) AS [Filiais],"))
        .add(QStringLiteral("       CASE WHEN E.flDesativado = 1 THEN 'DESATIVADA' ELSE 'ATIVA' END AS [Situação]"))
        .add(QStringLiteral("From tbgEmpresa E WITH (NOLOCK)"))
        .add(QStringLiteral("Where 1 = 1"));
    // Restricts the query to one record by the bound ChaveID instead of pasting the key into the
    // SQL.
    if (FiltraChave(PreencherCampos))
        QRY.add(QStringLiteral(" and E.idEmpresa = :ChaveID")).bind(QStringLiteral("ChaveID"), ChaveID);
    // Criterion 1 searches the razão social and any other value searches the nome fantasia; the
    // LIKE pattern comes from TextoContem.
    if (Localizando())
        QRY.add(Criterio() == 1 ? QStringLiteral(" and E.nmRazaoSocial LIKE :texto") : QStringLiteral(" and E.nmFantasia LIKE :texto"))
            .bind(QStringLiteral("texto"), TextoContem());
    // Ordering and the row limit are appended last, after every optional filter.
    QRY.add(QStringLiteral(" Order by E.nmFantasia") + Limite100());
}

void TfrmCadEmpresa::SetVisible()
{
    AdicionaColuna(QStringLiteral("Nome Fantasia"), QStringLiteral("Nome Fantasia"), 200);
    AdicionaColuna(QStringLiteral("Razão Social"), QStringLiteral("Razão Social"), 240);
    AdicionaColuna(QStringLiteral("Filiais"), QStringLiteral("Filiais"), 60);
    AdicionaColuna(QStringLiteral("Situação"), QStringLiteral("Situação"), 90);
}

void TfrmCadEmpresa::PreencheParametros(TProcedimento &sp)
{
    // A blank razão social is sent as a null parameter rather than an empty string; for example, "
    // " trims to "" and becomes QVariant(). The nome fantasia is not nulled because Obrigatorio
    // requires it.
    const QString razao = edtNmRazaoSocial->text().trimmed();
    sp.param(QStringLiteral("nmFantasia"), QMetaType::QString, edtNmFantasia->text().trimmed())
        .param(QStringLiteral("nmRazaoSocial"), QMetaType::QString, razao.isEmpty() ? QVariant() : QVariant(razao))
        .param(QStringLiteral("flDesativado"), QMetaType::Bool, chbFlDesativado->isChecked());
}

void TfrmCadEmpresa::SetFields()
{
    // With no current row there is nothing to copy, so the controls keep what they hold.
    if (QryVazia())
        return;
    // Taking ChaveID from the row makes the next key-filtered MontaQry reload this same record.
    ChaveID = Campo(QStringLiteral("idEmpresa")).toInt();
    edtNmFantasia->setText(texto(Campo(QStringLiteral("nmFantasia"))));
    edtNmRazaoSocial->setText(texto(Campo(QStringLiteral("nmRazaoSocial"))));
    // A null flDesativado reads as false, so the box shows unchecked.
    chbFlDesativado->setChecked(Campo(QStringLiteral("flDesativado")).toBool());
}

void TfrmCadEmpresa::Foco()
{
    edtNmFantasia->setFocus();
    // Selecting the whole text lets typing replace the name at once.
    edtNmFantasia->selectAll();
}

// ---------------------------------------------------------------------------
// branches

TfrmCadFilial::TfrmCadFilial(QWidget *parent) : TCadAdministracao(parent)
{
    setWindowTitle(QStringLiteral("Cadastro de Filiais"));
    LocalizarPor({QStringLiteral("Filial"), QStringLiteral("Empresa")});
    edtNmFilial = Controle<QLineEdit>(QStringLiteral("Filial*"), QStringLiteral("edtNmFilial"));
    edtNmFilial->setMaxLength(100);
    // ListaComBusca also creates the search button and sets btnEmpresa, which the connect below
    // relies on.
    CmbEmpresa = ListaComBusca(QStringLiteral("Empresa*"), QStringLiteral("CmbEmpresa"),
                               QStringLiteral("Pesquisar uma Empresa..."), btnEmpresa);
    CmbFilialAdministrativa = Controle<QComboBox>(QStringLiteral("Filial Administrativa"),
                                                  QStringLiteral("CmbFilialAdministrativa"));
    CmbFilialAdministrativa->setToolTip(
        QStringLiteral("A filial que administra esta. Sem escolha, a própria filial."));
    chbFlDesativada = Controle<QCheckBox>(QString(), QStringLiteral("chbFlDesativada"));
    chbFlDesativada->setText(QStringLiteral("Desativada"));
    Obrigatorio(edtNmFilial, QStringLiteral("É obrigatório informar o nome da Filial!"));
    Obrigatorio(CmbEmpresa, QStringLiteral("É obrigatório a escolha de uma Empresa!"));
    // The search button opens the EscolheEmpresa picker; when Escolhe returns false, the combo and
    // idEmpresa stay as they were.
    connect(btnEmpresa, &QToolButton::clicked, this, [this] {
        int chave = 0;
        if (!Escolhe(QStringLiteral("EscolheEmpresa"), chave))
            return;
        // The key is stored first because montaEmpresas rebuilds the list from tbgEmpresa and then
        // reselects by idEmpresa.
        idEmpresa = chave;
        montaEmpresas();
        CmbEmpresa->setFocus();
    });
    DefineProcedimentos(QStringLiteral("tbgFilial"));
    DefineChave(QStringLiteral("idFilial"), TProcedimento::EntradaSaida, [](TProcedimento &) {});
}

void TfrmCadFilial::MontaQry(bool PreencherCampos)
{
    // Both joins are left joins, so a branch whose company or administrative branch row is missing
    // is still listed, with that column null.
    QRY.add(QStringLiteral("Select ") + Top100()
            + QStringLiteral("F.idFilial, F.nmFilial, F.idEmpresa, F.idFilialAdministrativa, F.flDesativada,"))
        .add(QStringLiteral("       F.nmFilial AS [Filial], E.nmFantasia AS [Empresa], A.nmFilial AS [Filial Administrativa],"))
        .add(QStringLiteral("       CASE WHEN F.flDesativada = 1 THEN 'DESATIVADA' ELSE 'ATIVA' END AS [Situação]"))
        .add(QStringLiteral("From tbgFilial F WITH (NOLOCK)"))
        .add(QStringLiteral("Left Join tbgEmpresa E WITH (NOLOCK) On E.idEmpresa = F.idEmpresa"))
        .add(QStringLiteral("Left Join tbgFilial A WITH (NOLOCK) On A.idFilial = F.idFilialAdministrativa"))
        .add(QStringLiteral("Where 1 = 1"));
    if (FiltraChave(PreencherCampos))
        QRY.add(QStringLiteral(" and F.idFilial = :ChaveID")).bind(QStringLiteral("ChaveID"), ChaveID);
    if (Localizando())
        QRY.add(Criterio() == 1 ? QStringLiteral(" and E.nmFantasia LIKE :texto") : QStringLiteral(" and F.nmFilial LIKE :texto"))
            .bind(QStringLiteral("texto"), TextoContem());
    QRY.add(QStringLiteral(" Order by F.nmFilial") + Limite100());
}

void TfrmCadFilial::RetornaDados()
{
    // Both combos are refilled from their tables on every call, so switching records never leaves
    // an older list in place.
    montaEmpresas();
    // Lists every branch, including the one being edited.
    TConsulta q(QStringLiteral("Select idFilial, nmFilial From tbgFilial WITH (NOLOCK) Order by nmFilial"));
    Sessao().MontaCbb(QStringLiteral(" -- A PRÓPRIA FILIAL -- "), QStringLiteral("idFilial"), QStringLiteral("nmFilial"),
                      CmbFilialAdministrativa, q);
    // A branch stored as administering itself is shown with key 0, the same as no choice. For
    // example, ChaveID 7 with idFilialAdministrativa 7 selects 0, while idFilialAdministrativa 3
    // selects branch 3. This needs ChaveID set before the call.
    SelecionaChave(CmbFilialAdministrativa, idFilialAdministrativa == ChaveID ? 0 : idFilialAdministrativa);
}

void TfrmCadFilial::montaEmpresas()
{
    TConsulta q(QStringLiteral("Select idEmpresa, nmFantasia From tbgEmpresa WITH (NOLOCK) Order by nmFantasia"));
    Sessao().MontaCbb(QStringLiteral(" -- SELECIONE A EMPRESA -- "), QStringLiteral("idEmpresa"),
                      QStringLiteral("nmFantasia"), CmbEmpresa, q);
    // On a fresh form idEmpresa is still 0, so key 0 is selected.
    SelecionaChave(CmbEmpresa, idEmpresa);
}

void TfrmCadFilial::SetVisible()
{
    AdicionaColuna(QStringLiteral("Filial"), QStringLiteral("Filial"), 200);
    AdicionaColuna(QStringLiteral("Empresa"), QStringLiteral("Empresa"), 180);
    AdicionaColuna(QStringLiteral("Filial Administrativa"), QStringLiteral("Filial Administrativa"), 160);
    AdicionaColuna(QStringLiteral("Situação"), QStringLiteral("Situação"), 90);
}

void TfrmCadFilial::PreencheParametros(TProcedimento &sp)
{
    // Without a choice the procedures make the branch administer itself.
    sp.param(QStringLiteral("nmFilial"), QMetaType::QString, edtNmFilial->text().trimmed())
        .param(QStringLiteral("idEmpresa"), QMetaType::Int, ChaveOuNulo(CmbEmpresa))
        .param(QStringLiteral("idFilialAdministrativa"), QMetaType::Int, ChaveOuNulo(CmbFilialAdministrativa))
        .param(QStringLiteral("flDesativada"), QMetaType::Bool, chbFlDesativada->isChecked());
}

void TfrmCadFilial::SetFields()
{
    if (QryVazia())
        return;
    // ChaveID, idEmpresa and idFilialAdministrativa are all set before RetornaDados, which reads
    // them. A null foreign key becomes 0 through toInt.
    ChaveID = Campo(QStringLiteral("idFilial")).toInt();
    edtNmFilial->setText(texto(Campo(QStringLiteral("nmFilial"))));
    idEmpresa = Campo(QStringLiteral("idEmpresa")).toInt();
    idFilialAdministrativa = Campo(QStringLiteral("idFilialAdministrativa")).toInt();
    chbFlDesativada->setChecked(Campo(QStringLiteral("flDesativada")).toBool());
    RetornaDados();
}

void TfrmCadFilial::Foco()
{
    edtNmFilial->setFocus();
    edtNmFilial->selectAll();
}

// ---------------------------------------------------------------------------
// regions

TfrmCadRegional::TfrmCadRegional(QWidget *parent) : TCadAdministracao(parent)
{
    setWindowTitle(QStringLiteral("Cadastro de Regionais"));
    // Only one criterion, so MontaQry never consults Criterio.
    LocalizarPor({QStringLiteral("Regional")});
    edtNmRegional = Controle<QLineEdit>(QStringLiteral("Regional*"), QStringLiteral("edtNmRegional"));
    edtNmRegional->setMaxLength(100);
    Obrigatorio(edtNmRegional, QStringLiteral("É obrigatório informar o nome da Regional!"));
    DefineProcedimentos(QStringLiteral("tbgRegional"));
    DefineChave(QStringLiteral("idRegional"), TProcedimento::EntradaSaida, [](TProcedimento &) {});
}

void TfrmCadRegional::MontaQry(bool PreencherCampos)
{
    QRY.add(QStringLiteral("Select ") + Top100() + QStringLiteral("R.idRegional, R.nmRegional, R.nmRegional AS [Regional]"))
        .add(QStringLiteral("From tbgRegional R WITH (NOLOCK)"))
        .add(QStringLiteral("Where 1 = 1"));
    if (FiltraChave(PreencherCampos))
        QRY.add(QStringLiteral(" and R.idRegional = :ChaveID")).bind(QStringLiteral("ChaveID"), ChaveID);
    if (Localizando())
        QRY.add(QStringLiteral(" and R.nmRegional LIKE :texto")).bind(QStringLiteral("texto"), TextoContem());
    QRY.add(QStringLiteral(" Order by R.nmRegional") + Limite100());
}

void TfrmCadRegional::SetVisible()
{
    AdicionaColuna(QStringLiteral("Regional"), QStringLiteral("Regional"), 260);
}

void TfrmCadRegional::PreencheParametros(TProcedimento &sp)
{
    // The name is the only parameter this register sends.
    sp.param(QStringLiteral("nmRegional"), QMetaType::QString, edtNmRegional->text().trimmed());
}

void TfrmCadRegional::SetFields()
{
    if (QryVazia())
        return;
    ChaveID = Campo(QStringLiteral("idRegional")).toInt();
    edtNmRegional->setText(texto(Campo(QStringLiteral("nmRegional"))));
}

void TfrmCadRegional::Foco()
{
    edtNmRegional->setFocus();
    edtNmRegional->selectAll();
}

// ---------------------------------------------------------------------------
// departments

TfrmCadDepartamento::TfrmCadDepartamento(QWidget *parent) : TCadAdministracao(parent)
{
    setWindowTitle(QStringLiteral("Cadastro de Departamentos"));
    LocalizarPor({QStringLiteral("Departamento"), QStringLiteral("Responsável")});
    edtNmDepartamento = Controle<QLineEdit>(QStringLiteral("Departamento*"), QStringLiteral("edtNmDepartamento"));
    edtNmDepartamento->setMaxLength(100);
    CmbResponsavel = Controle<QComboBox>(QStringLiteral("Responsável"), QStringLiteral("CmbResponsavel"));
    // Shows up to 20 entries before the list scrolls.
    CmbResponsavel->setMaxVisibleItems(20);
    CmbResponsavel->setToolTip(QStringLiteral("O chefe do departamento: vê e altera os planejamentos e objetivos dele."));
    Obrigatorio(edtNmDepartamento, QStringLiteral("É obrigatório informar o nome do Departamento!"));
    DefineProcedimentos(QStringLiteral("tbgDepartamento"));
    DefineChave(QStringLiteral("idDepartamento"), TProcedimento::EntradaSaida, [](TProcedimento &) {});
}

void TfrmCadDepartamento::MontaQry(bool PreencherCampos)
{
    // Usuários counts the segUsuario rows of the department. The left join keeps departments
    // without a head, whose Responsável is then null.
    QRY.add(QStringLiteral("Select ") + Top100() + QStringLiteral("D.idDepartamento, D.nmDepartamento, D.idResponsavel,"))
        .add(QStringLiteral("       D.nmDepartamento AS [Departamento], P.nmPessoa AS [Responsável],"))
        .add(QStringLiteral("       (Select COUNT(*) From segUsuario U WITH (NOLOCK) Where U.idDepartamento = D.idDepartamento) AS [Usuários]"))
        .add(QStringLiteral("From tbgDepartamento D WITH (NOLOCK)"))
        .add(QStringLiteral("Left Join tbgPessoa P WITH (NOLOCK) On P.idPessoa = D.idResponsavel"))
        .add(QStringLiteral("Where 1 = 1"));
    if (FiltraChave(PreencherCampos))
        QRY.add(QStringLiteral(" and D.idDepartamento = :ChaveID")).bind(QStringLiteral("ChaveID"), ChaveID);
    if (Localizando())
        QRY.add(Criterio() == 1 ? QStringLiteral(" and P.nmPessoa LIKE :texto") : QStringLiteral(" and D.nmDepartamento LIKE :texto"))
            .bind(QStringLiteral("texto"), TextoContem());
    QRY.add(QStringLiteral(" Order by D.nmDepartamento") + Limite100());
}

void TfrmCadDepartamento::RetornaDados()
{
    // The active users; the record's own head stays listed whatever he is
    // now (deactivated, or a person another system made head who is no
    // user), so a save does not drop him.
    TConsulta q;
    // Exists, rather than a join, lists each person once even with several user rows. A user whose
    // dtInativo is still in the future counts as active.
    q.add(QStringLiteral("Select P.idPessoa, P.nmPessoa From tbgPessoa P WITH (NOLOCK)"))
        .add(QStringLiteral("Where P.idPessoa = :idResponsavel"))
        .add(QStringLiteral("   Or Exists (Select 1 From segUsuario U WITH (NOLOCK) Where U.idPessoa = P.idPessoa"))
        .add(QStringLiteral("              And (U.dtInativo IS NULL Or U.dtInativo > GETDATE()))"))
        .add(QStringLiteral("Order by P.nmPessoa"))
        .bind(QStringLiteral("idResponsavel"), idResponsavel);
    Sessao().MontaCbb(QStringLiteral(" -- SELECIONE O RESPONSÁVEL -- "), QStringLiteral("idPessoa"),
                      QStringLiteral("nmPessoa"), CmbResponsavel, q);
    // Reselection happens after the refill, since MontaCbb rebuilds the combo's items.
    SelecionaChave(CmbResponsavel, idResponsavel);
}

void TfrmCadDepartamento::SetVisible()
{
    AdicionaColuna(QStringLiteral("Departamento"), QStringLiteral("Departamento"), 220);
    AdicionaColuna(QStringLiteral("Responsável"), QStringLiteral("Responsável"), 220);
    AdicionaColuna(QStringLiteral("Usuários"), QStringLiteral("Usuários"), 70);
}

void TfrmCadDepartamento::PreencheParametros(TProcedimento &sp)
{
    sp.param(QStringLiteral("nmDepartamento"), QMetaType::QString, edtNmDepartamento->text().trimmed())
        .param(QStringLiteral("idResponsavel"), QMetaType::Int, ChaveOuNulo(CmbResponsavel));
}

void TfrmCadDepartamento::SetFields()
{
    if (QryVazia())
        return;
    ChaveID = Campo(QStringLiteral("idDepartamento")).toInt();
    edtNmDepartamento->setText(texto(Campo(QStringLiteral("nmDepartamento"))));
    // idResponsavel must be set before RetornaDados, because the list query binds it.
    idResponsavel = Campo(QStringLiteral("idResponsavel")).toInt();
    RetornaDados();
}

void TfrmCadDepartamento::Foco()
{
    edtNmDepartamento->setFocus();
    edtNmDepartamento->selectAll();
}

// ---------------------------------------------------------------------------
// protocol destinations

TfrmCadDestino::TfrmCadDestino(QWidget *parent) : TCadAdministracao(parent)
{
    setWindowTitle(QStringLiteral("Cadastro de Destinos de Protocolo"));
    LocalizarPor({QStringLiteral("Destino")});
    edtNmDestino = Controle<QLineEdit>(QStringLiteral("Destino*"), QStringLiteral("edtNmDestino"));
    edtNmDestino->setMaxLength(100);
    Obrigatorio(edtNmDestino, QStringLiteral("É obrigatório informar o nome do Destino!"));
    // The procedures are named after the proDestino table, as the other registers name theirs
    // after their own tables.
    DefineProcedimentos(QStringLiteral("proDestino"));
    DefineChave(QStringLiteral("idDestino"), TProcedimento::EntradaSaida, [](TProcedimento &) {});
}

void TfrmCadDestino::MontaQry(bool PreencherCampos)
{
    // Assuntos counts the subjects that point at this destination.
    QRY.add(QStringLiteral("Select ") + Top100() + QStringLiteral("D.idDestino, D.nmDestino, D.nmDestino AS [Destino],"))
        .add(QStringLiteral("       (Select COUNT(*) From proAssuntoDestino A WITH (NOLOCK) Where A.idDestino = D.idDestino) AS [Assuntos]"))
        .add(QStringLiteral("From proDestino D WITH (NOLOCK)"))
        .add(QStringLiteral("Where 1 = 1"));
    if (FiltraChave(PreencherCampos))
        QRY.add(QStringLiteral(" and D.idDestino = :ChaveID")).bind(QStringLiteral("ChaveID"), ChaveID);
    if (Localizando())
        QRY.add(QStringLiteral(" and D.nmDestino LIKE :texto")).bind(QStringLiteral("texto"), TextoContem());
    QRY.add(QStringLiteral(" Order by D.nmDestino") + Limite100());
}

void TfrmCadDestino::SetVisible()
{
    AdicionaColuna(QStringLiteral("Destino"), QStringLiteral("Destino"), 260);
    AdicionaColuna(QStringLiteral("Assuntos"), QStringLiteral("Assuntos"), 70);
}

void TfrmCadDestino::PreencheParametros(TProcedimento &sp)
{
    sp.param(QStringLiteral("nmDestino"), QMetaType::QString, edtNmDestino->text().trimmed());
}

void TfrmCadDestino::SetFields()
{
    if (QryVazia())
        return;
    ChaveID = Campo(QStringLiteral("idDestino")).toInt();
    edtNmDestino->setText(texto(Campo(QStringLiteral("nmDestino"))));
}

void TfrmCadDestino::Foco()
{
    edtNmDestino->setFocus();
    edtNmDestino->selectAll();
}

// ---------------------------------------------------------------------------
// protocol subjects

TfrmCadAssunto::TfrmCadAssunto(QWidget *parent) : TCadAdministracao(parent)
{
    setWindowTitle(QStringLiteral("Cadastro de Assuntos de Protocolo"));
    LocalizarPor({QStringLiteral("Assunto"), QStringLiteral("Destino")});
    edtDsAssunto = Controle<QLineEdit>(QStringLiteral("Assunto*"), QStringLiteral("edtDsAssunto"));
    edtDsAssunto->setMaxLength(150);
    // ListaComBusca sets btnDestino, which the connect below uses.
    CmbDestino = ListaComBusca(QStringLiteral("Destino*"), QStringLiteral("CmbDestino"),
                               QStringLiteral("Pesquisar um Destino..."), btnDestino);
    Obrigatorio(edtDsAssunto, QStringLiteral("É obrigatório informar o Assunto!"));
    Obrigatorio(CmbDestino, QStringLiteral("É obrigatório a escolha de um Destino!"));
    // A picked destination is stored, the list is rebuilt and reselected, and focus returns to the
    // combo; a false return from Escolhe changes nothing.
    connect(btnDestino, &QToolButton::clicked, this, [this] {
        int chave = 0;
        if (!Escolhe(QStringLiteral("EscolheDestino"), chave))
            return;
        idDestino = chave;
        montaDestinos();
        CmbDestino->setFocus();
    });
    DefineProcedimentos(QStringLiteral("proAssuntoDestino"));
    DefineChave(QStringLiteral("idAssunto"), TProcedimento::EntradaSaida, [](TProcedimento &) {});
}

void TfrmCadAssunto::MontaQry(bool PreencherCampos)
{
    // A plain inner Join: a subject whose destination row is missing does not appear in the list.
    QRY.add(QStringLiteral("Select ") + Top100() + QStringLiteral("A.idAssunto, A.dsAssunto, A.idDestino,"))
        .add(QStringLiteral("       A.dsAssunto AS [Assunto], D.nmDestino AS [Destino]"))
        .add(QStringLiteral("From proAssuntoDestino A WITH (NOLOCK)"))
        .add(QStringLiteral("Join proDestino D WITH (NOLOCK) On D.idDestino = A.idDestino"))
        .add(QStringLiteral("Where 1 = 1"));
    if (FiltraChave(PreencherCampos))
        QRY.add(QStringLiteral(" and A.idAssunto = :ChaveID")).bind(QStringLiteral("ChaveID"), ChaveID);
    if (Localizando())
        QRY.add(Criterio() == 1 ? QStringLiteral(" and D.nmDestino LIKE :texto") : QStringLiteral(" and A.dsAssunto LIKE :texto"))
            .bind(QStringLiteral("texto"), TextoContem());
    // Sorting by destination first groups the subjects under their destination.
    QRY.add(QStringLiteral(" Order by D.nmDestino, A.dsAssunto") + Limite100());
}

void TfrmCadAssunto::RetornaDados()
{
    // The destination list is the only lookup this form rebuilds.
    montaDestinos();
}

void TfrmCadAssunto::montaDestinos()
{
    TConsulta q(QStringLiteral("Select idDestino, nmDestino From proDestino WITH (NOLOCK) Order by nmDestino"));
    Sessao().MontaCbb(QStringLiteral(" -- SELECIONE O DESTINO -- "), QStringLiteral("idDestino"), QStringLiteral("nmDestino"),
                      CmbDestino, q);
    // idDestino 0, as on a fresh form, selects key 0.
    SelecionaChave(CmbDestino, idDestino);
}

void TfrmCadAssunto::SetVisible()
{
    AdicionaColuna(QStringLiteral("Assunto"), QStringLiteral("Assunto"), 260);
    AdicionaColuna(QStringLiteral("Destino"), QStringLiteral("Destino"), 200);
}

void TfrmCadAssunto::PreencheParametros(TProcedimento &sp)
{
    // ChaveOuNulo reads the chosen destination key from the combo.
    sp.param(QStringLiteral("dsAssunto"), QMetaType::QString, edtDsAssunto->text().trimmed())
        .param(QStringLiteral("idDestino"), QMetaType::Int, ChaveOuNulo(CmbDestino));
}

void TfrmCadAssunto::SetFields()
{
    if (QryVazia())
        return;
    ChaveID = Campo(QStringLiteral("idAssunto")).toInt();
    edtDsAssunto->setText(texto(Campo(QStringLiteral("dsAssunto"))));
    // idDestino is stored before RetornaDados so montaDestinos can reselect it.
    idDestino = Campo(QStringLiteral("idDestino")).toInt();
    RetornaDados();
}

void TfrmCadAssunto::Foco()
{
    edtDsAssunto->setFocus();
    // Focus lands on the subject text with all of it selected.
    edtDsAssunto->selectAll();
}
