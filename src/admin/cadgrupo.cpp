/*
 * The register of groups. montaTela lays out the name, the denial box, a splitter with the
 * permission tree and the members, and a notice. MontaQry lists the groups with their member
 * count; SetFields loads a group's stored codes into m_operacoesLidas and the tree, and loads its
 * members. On save, SetInsert or SetUpdate take a snapshot through leAnterior, and SetUpdate
 * refuses the save if the stored codes changed since the load. GravaComplementos then replaces the
 * codes, checks the administrator count against the snapshot and audits each change. A delete
 * keeps the group's key and name in m_excluindo for ExcluiComplementos' audit row.
 */
#include "admin/cadgrupo.h"

#include "data/administracao.h"
#include "data/consulta.h"
#include "data/erros.h"
#include "data/geral.h"
#include "data/linhatabela.h"
#include "data/vinculos.h"
#include "ui/fabrica.h"
#include "ui/permissoes.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

void RegistraCadastroGrupos()
{
    RegistroJanelas::registra(QStringLiteral("TfrmCadGrupo"), [] { CriaForm<TfrmCadGrupo>(false); });
}

namespace {

// The register name written to the trail; it matches one of the names that auditoria.cpp lists up
// front.
const QString kCadastro = QStringLiteral("Grupo");

} // namespace

TfrmCadGrupo::TfrmCadGrupo(QWidget *parent) : TCadAdministracao(parent)
{
    setWindowTitle(QStringLiteral("Cadastro de Grupos e Permissões"));
    // Only the name is offered for searching; MontaQry turns it into a LIKE on nmGrupo.
    LocalizarPor({QStringLiteral("Nome")});
    montaTela();
    DefineProcedimentos(QStringLiteral("SegGrupo"));
    // idGrupo is an in/out parameter of the SegGrupo procedures; the lambda declares nmGrupo and
    // flExclusao with null values, and PreencheParametros fills them on each save.
    DefineChave(QStringLiteral("idGrupo"), TProcedimento::EntradaSaida, [](TProcedimento &sp) {
        sp.param(QStringLiteral("nmGrupo"), QMetaType::QString, QVariant())
            .param(QStringLiteral("flExclusao"), QMetaType::Bool, QVariant());
    });
    resize(900, 660);
}

void TfrmCadGrupo::montaTela()
{
    edtNmGrupo = Controle<QLineEdit>(QStringLiteral("Nome"), QStringLiteral("edtNmGrupo"));
    // The only required field: a name that is blank after trimming is refused before
    // ConfereRegistro runs.
    Obrigatorio(edtNmGrupo, QStringLiteral("Informe o nome do grupo."));
    edtNmGrupo->setMaxLength(100);
    chbFlExclusao = Controle<QCheckBox>(QString(), QStringLiteral("chbFlExclusao"));
    chbFlExclusao->setText(QStringLiteral("Grupo de negação"));
    chbFlExclusao->setToolTip(QStringLiteral("As permissões marcadas são negadas aos usuários do grupo, "
                                             "mesmo que outro grupo as conceda."));

    // One labelled control holds the tree (left) and the members (right), sized 3:2 by the stretch
    // factors below.
    auto *divisao = Controle<QSplitter>(QStringLiteral("Permissões"), QStringLiteral("splPermissoes"));
    divisao->setMinimumHeight(380);
    trvPermissoes = new QTreeWidget(divisao);
    trvPermissoes->setObjectName(QStringLiteral("trvPermissoes"));
    trvPermissoes->setHeaderLabels({QStringLiteral("Permissão"), QStringLiteral("Descrição")});
    trvPermissoes->setUniformRowHeights(true);
    trvPermissoes->setMinimumWidth(380);

    auto *membros = new QWidget(divisao);
    auto *lm = new QVBoxLayout(membros);
    lm->setContentsMargins(0, 0, 0, 0);
    lsvMembros = new QTreeWidget(membros);
    lsvMembros->setObjectName(QStringLiteral("lsvMembros"));
    lsvMembros->setRootIsDecorated(false);
    lsvMembros->setHeaderLabels({QStringLiteral("Login"), QStringLiteral("Nome"), QStringLiteral("Situação")});
    lsvMembros->setSelectionMode(QAbstractItemView::NoSelection);
    lm->addWidget(Rotulo(QStringLiteral("Usuários do grupo:"), lsvMembros, membros));
    lm->addWidget(lsvMembros, 1);
    divisao->setStretchFactor(0, 3);
    divisao->setStretchFactor(1, 2);

    lblAvisoPermissoes = Controle<QLabel>(QString(), QStringLiteral("lblAvisoPermissoes"));
    lblAvisoPermissoes->setWordWrap(true);
    lblAvisoPermissoes->setText(QStringLiteral("As permissões de um grupo valem para os seus usuários a partir do "
                                               "próximo acesso ao sistema."));
}

QString TfrmCadGrupo::MensagemSemAdministrador()
{
    return QStringLiteral("Esta alteração deixaria o sistema sem nenhum administrador: nenhum usuário ativo "
                          "ficaria com a permissão %1 - Administração. Nada foi gravado.")
        .arg(Administracao::cdAdministracao);
}

// ---------------------------------------------------------------------------
// hooks

void TfrmCadGrupo::MontaQry(bool PreencherCampos)
{
    // The first three columns are read by SetFields; the aliases in brackets are the grid's
    // headings, which SetVisible names.
    QRY.add(QStringLiteral("Select ") + Top100() + QStringLiteral("G.idGrupo, G.nmGrupo, G.flExclusao,"))
        .add(QStringLiteral("       G.nmGrupo AS [Grupo],"))
        .add(QStringLiteral("       CASE WHEN G.flExclusao = 1 THEN 'SIM' ELSE 'NÃO' END AS [Grupo de Negação],"))
        .add(QStringLiteral("       (Select COUNT(*) From segUsuarioGrupo UG WITH (NOLOCK) Where UG.idGrupo = G.idGrupo)"
                            " AS [Usuários]"))
        .add(QStringLiteral("From SegGrupo G WITH (NOLOCK)"))
        .add(QStringLiteral(" Where 1 = 1"));
    if (FiltraChave(PreencherCampos))
        QRY.add(QStringLiteral(" and G.idGrupo = :ChaveID")).bind(QStringLiteral("ChaveID"), ChaveID);
    if (Localizando())
        QRY.add(QStringLiteral(" and G.nmGrupo LIKE :texto")).bind(QStringLiteral("texto"), TextoContem());
    QRY.add(QStringLiteral(" Order by G.nmGrupo") + Limite100());
}

void TfrmCadGrupo::RetornaDados()
{
    // montaArvore returns at once once it has built the tree, so only the first return of data
    // builds it.
    montaArvore();
}

void TfrmCadGrupo::SetVisible()
{
    AdicionaColuna(QStringLiteral("Grupo"), QStringLiteral("Grupo"), 300);
    AdicionaColuna(QStringLiteral("Grupo de Negação"), QStringLiteral("Grupo de Negação"), 120);
    AdicionaColuna(QStringLiteral("Usuários"), QStringLiteral("Usuários"), 80);
}

void TfrmCadGrupo::PreencheParametros(TProcedimento &sp)
{
    sp.param(QStringLiteral("nmGrupo"), QMetaType::QString, edtNmGrupo->text().trimmed())
        .param(QStringLiteral("flExclusao"), QMetaType::Bool, chbFlExclusao->isChecked());
}

void TfrmCadGrupo::SetFields()
{
    if (QryVazia())
        return;
    // Taken from the current row, so the members, the stored codes and a later update all use this
    // group.
    ChaveID = Campo(QStringLiteral("idGrupo")).toInt();
    edtNmGrupo->setText(Campo(QStringLiteral("nmGrupo")).toString().trimmed());
    chbFlExclusao->setChecked(Campo(QStringLiteral("flExclusao")).toBool());
    // Keeps the codes stored at load time; SetUpdate compares them with what is stored when the
    // save runs.
    m_operacoesLidas = operacoesGravadas(ChaveID);
    MarcaOperacoes(m_operacoesLidas);
    carregaMembros();
}

void TfrmCadGrupo::Foco()
{
    // Skipped while browsing, when the name is disabled.
    if (!edtNmGrupo->isEnabled())
        return;
    edtNmGrupo->setFocus();
    edtNmGrupo->selectAll();
}

void TfrmCadGrupo::HabilitaDados(bool sim)
{
    // The page stays enabled, so the tree and the members can be scrolled
    // while browsing; only the record's own controls follow the mode.
    TCadAdministracao::HabilitaDados(true);
    edtNmGrupo->setEnabled(sim);
    chbFlExclusao->setEnabled(sim);
    // The tree's checkability follows the mode; it is kept in m_editavel so a tree built later
    // gets the same state.
    defineEditavel(sim);
}

void TfrmCadGrupo::tbtIncluiClick()
{
    TCadAdministracao::tbtIncluiClick();
    // If the base did not start an insert, the loaded record's ticks and members are left as they
    // are.
    if (NaoInclui)
        return;
    m_operacoesLidas.clear();
    MarcaOperacoes({});
    lsvMembros->clear();
}

bool TfrmCadGrupo::ConfereRegistro()
{
    const QString nome = edtNmGrupo->text().trimmed();
    // Counts other groups with the same name; on update the group's own key is excluded, and on
    // insert 0 is passed.
    const int outros = Sessao()
                           .Volte(QStringLiteral("SELECT COUNT(*) AS qtGrupos FROM SegGrupo WITH (NOLOCK) "
                                                 "WHERE nmGrupo = :nmGrupo AND idGrupo <> :idGrupo"),
                                  QStringLiteral("qtGrupos"), 0,
                                  {{QStringLiteral("nmGrupo"), nome},
                                   {QStringLiteral("idGrupo"), Op == TOperacao::u ? ChaveID : 0}})
                           .toInt();
    // Recusa runs only when a duplicate exists, and its false refuses the save.
    return outros == 0 || Recusa(QStringLiteral("Já existe um grupo com o nome \"%1\".").arg(nome), edtNmGrupo);
}

// Inside the save's transaction, before the group is written: what it held,
// and how many administrators there are.
void TfrmCadGrupo::SetInsert()
{
    // On insert there is no earlier name, flag or codes; only the administrator count is read.
    leAnterior(0);
    TCadAdministracao::SetInsert();
}

void TfrmCadGrupo::SetUpdate()
{
    // The snapshot is read first, so the codes compared are the ones stored now. Codes changed by
    // someone else since the load raise ErroConflito before anything is written.
    leAnterior(ChaveID);
    // The group's row is compared by the framework; its codes here.
    if (m_anterior.operacoes != m_operacoesLidas)
        throw ErroConflito(ErroConflito::Tipo::Alterado);
    TCadAdministracao::SetUpdate();
}

void TfrmCadGrupo::leAnterior(int idGrupo)
{
    // Resets the snapshot to empty name, flag text and codes, and a count of 0.
    m_anterior = Anterior();
    if (idGrupo > 0) {
        TConsulta q;
        q.add(QStringLiteral("SELECT nmGrupo, flExclusao FROM SegGrupo WHERE idGrupo = :idGrupo"))
            .bind(QStringLiteral("idGrupo"), idGrupo);
        q.abre();
        if (q.proximo()) {
            m_anterior.nome = q.valor(0).toString().trimmed();
            // Stored as the flag's audited text, the same form GravaComplementos uses for the new
            // value, so an unchanged flag compares equal.
            m_anterior.negacao = Administracao::TextoAuditado(q.valor(1).toBool());
        }
        m_anterior.operacoes = operacoesGravadas(idGrupo);
    }
    // Counted before the writes; ConfereAdministradores compares it with the count after them.
    m_anterior.administradores = Administracao::ContaAdministradores();
}

void TfrmCadGrupo::GravaComplementos()
{
    const QList<int> marcadas = OperacoesMarcadas();
    // The group's rows in SegOperacaoGrupo are replaced by the ticked ids.
    SubstituiVinculos(VinculosDoPar(QStringLiteral("SegOperacaoGrupo"), QStringLiteral("idGrupo"), QStringLiteral("idOperacao")), ChaveID, marcadas);
    // Taking 114000012 away, turning the group into a denial group: both
    // count here, after the writes.
    Administracao::ConfereAdministradores(m_anterior.administradores, MensagemSemAdministrador());

    const QString nome = edtNmGrupo->text().trimmed();
    QList<Administracao::TValorAuditado> valores{
        {QStringLiteral("Nome"), m_anterior.nome, nome},
        {QStringLiteral("Grupo de negação"), m_anterior.negacao, Administracao::TextoAuditado(chbFlExclusao->isChecked())},
    };
    const QSet<int> novas(marcadas.cbegin(), marcadas.cend());
    // Takes the union of the earlier and ticked codes, sorted by their shown text. Only codes
    // whose state changed become entries. For example, earlier {5,7} and ticked {7,9} give 5
    // "Sim"→"" and 9 ""→"Sim"; 7 is skipped.
    QList<int> todas = (novas | m_anterior.operacoes).values();
    std::sort(todas.begin(), todas.end(), [this](int a, int b) { return textoDaOperacao(a) < textoDaOperacao(b); });
    for (int id : std::as_const(todas)) {
        const bool antes = m_anterior.operacoes.contains(id), depois = novas.contains(id);
        if (antes != depois)
            valores.append({QStringLiteral("Permissão ") + textoDaOperacao(id), antes ? QStringLiteral("Sim") : QString(),
                            depois ? QStringLiteral("Sim") : QString()});
    }
    Administracao::Audita(kCadastro, ChaveID, nome, valores);
}

// A group that still has users is not deleted (the key of its users refuses
// it), so a delete never takes the administration right from anybody.
void TfrmCadGrupo::tbtExcluiClick()
{
    // Key and name are taken from the current row before the base delete runs, for
    // ExcluiComplementos; they are 0 and empty when there is no row.
    m_excluindo = {QryVazia() ? 0 : Campo(QStringLiteral("idGrupo")).toInt(),
                   QryVazia() ? QString() : Campo(QStringLiteral("nmGrupo")).toString().trimmed()};
    TCadAdministracao::tbtExcluiClick();
    // Cleared afterwards so a later delete never audits this group.
    m_excluindo = {};
}

void TfrmCadGrupo::ExcluiComplementos()
{
    // In the delete's transaction: the trail's row goes or stays with it.
    Administracao::Audita(kCadastro, m_excluindo.first, m_excluindo.second,
                          {{QStringLiteral("Grupo"), m_excluindo.second, QStringLiteral("(excluído)")}});
}

// ---------------------------------------------------------------------------

QSet<int> TfrmCadGrupo::operacoesGravadas(int idGrupo) const
{
    QSet<int> ids;
    // No key means no stored codes: the set comes back empty without a query.
    if (idGrupo <= 0)
        return ids;
    TConsulta q;
    q.add(QStringLiteral("SELECT idOperacao FROM SegOperacaoGrupo WHERE idGrupo = :idGrupo"))
        .bind(QStringLiteral("idGrupo"), idGrupo);
    q.abre();
    while (q.proximo())
        ids.insert(q.valor(0).toInt());
    return ids;
}

void TfrmCadGrupo::carregaMembros()
{
    lsvMembros->clear();
    // With no loaded group the list stays empty.
    if (ChaveID <= 0)
        return;
    TConsulta q;
    q.add(QStringLiteral("SELECT U.nmLogin, P.nmPessoa,"))
        .add(QStringLiteral("       CASE WHEN U.dtInativo IS NULL OR U.dtInativo > GETDATE() THEN 'Ativo' ELSE 'Inativo' END"
                            " AS dsSituacao"))
        .add(QStringLiteral("FROM segUsuarioGrupo UG WITH (NOLOCK)"))
        .add(QStringLiteral("JOIN segUsuario U WITH (NOLOCK) ON U.idPessoa = UG.idPessoa"))
        .add(QStringLiteral("JOIN tbgPessoa P WITH (NOLOCK) ON P.idPessoa = U.idPessoa"))
        .add(QStringLiteral("WHERE UG.idGrupo = :idGrupo ORDER BY P.nmPessoa"))
        .bind(QStringLiteral("idGrupo"), ChaveID);
    q.abre();
    while (q.proximo())
        new QTreeWidgetItem(lsvMembros, {q.valor(0).toString().trimmed(), q.valor(1).toString().trimmed(),
                                         q.valor(2).toString()});
}
