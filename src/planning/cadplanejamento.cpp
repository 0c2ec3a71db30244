/*
 * Plan register: a browse list with search and an "Atual" filter, a page editing one plan, and a
 * pie chart of the plan's status counts. The constructor reads the session permissions into flags.
 * MontaQry uses them to pick the list's visibility, and the toolbar handlers use them to allow
 * changing or deleting. DefineChave declares the stored procedure's parameters, with
 * idPlanejamento as output. PreencheParametros fills them from the controls when saving. SetFields
 * fills the controls from the current row, then rebuilds the combos and the chart.
 * GravaComplementos adds a single action point when an action plan is saved.
 */
#include "planning/cadplanejamento.h"

#include "data/consulta.h"
#include "data/dm.h"
#include "data/geral.h"
#include "planning/consultasplanejamento.h"
#include "planning/delegatepercentual.h"
#include "ui/dataedit.h"
#include "ui/gradedados.h"

#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPieSeries>
#include <QPieSlice>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

// A combo box's key, or null when nothing or its first entry is chosen.
QVariant chaveOuNulo(const QComboBox *cbb)
{
    // A null QVariant is sent for idRegional, idEmpresa or idUsuarioGestor, so the column is
    // stored empty rather than as the placeholder's key.
    return cbb->currentIndex() <= 0 ? QVariant() : QVariant(TGeral::CbbChave(cbb));
}

} // namespace

TfrmCadPlanejamento::TfrmCadPlanejamento(QWidget *parent) : TCadPorChave(parent)
{
    setWindowTitle(QStringLiteral("Cadastro de Planejamento"));
    QtdAbasFixas = 1;

    const TGeral &s = Sessao();
    // The flags are read once here, so a permission change during the session is not seen by a
    // window that is already open.
    visualizaTodos = s.Permitido(cdVisualizaTodos);
    VisualizaTodosDepartamento = s.Permitido(cdVisualizaTodosDepartamento);
    VisualizaSelecionado = s.Permitido(cdVisualizaSelecionado);
    AlterarTodos = s.Permitido(cdAlterarTodos);
    AlteraSomenteCadastros = s.Permitido(cdAlteraSomenteCadastros);
    ExcluirTodos = s.Permitido(cdExcluirTodos);
    AlteraTodosPontos = s.Permitido(cdAlteraTodosPontos);
    AlteraPontosCadastros = s.Permitido(cdAlteraPontosCadastros);

    DefineOperacao(tbtInclui, cdInclui);
    DefineOperacao(tbtAltera, cdAltera);
    DefineOperacao(tbtExclui, cdExclui);
    LocalizarPor({QStringLiteral("Planejamento")});
    DefineProcedimentos(QStringLiteral("vltPlanejamento"));
    declaraParametros();

    montaAtualLista();
    montaPaginaPlanejamento();
    montaPaginasDetalhe();
    montaImprimir();
    // Column 3 is vlPercentual, the fourth column added by SetVisible (name, start, end,
    // percentage), so the delegate formats the percentages.
    dbg->setItemDelegateForColumn(3, new TDelegatePercentual(dbg));

    // The list shows current plans again every time it comes back.
    connect(PGC, &QTabWidget::currentChanged, this, [this] {
        // setChecked does not emit clicked, so coming back to the list ticks "Atual" without
        // running atualClicado; the list is reloaded only by the next query.
        if (PGC->currentWidget() == tbsLista)
            chkAtual->setChecked(true);
    });
    connect(chkAtual, &QCheckBox::clicked, this, [this] { protegido([this] { atualClicado(); }); });
    resize(900, 620);
}

QString TfrmCadPlanejamento::FormataPercentual(const QVariant &valor)
{
    // The grid delegate and the plan page's percentage label share one formatting through
    // TDelegatePercentual::formata.
    return TDelegatePercentual::formata(valor);
}

void TfrmCadPlanejamento::declaraParametros()
{
    // The other parameters are declared here with null values. PreencheParametros later supplies
    // the same names with values from the controls.
    DefineChave(QStringLiteral("idPlanejamento"), TProcedimento::Saida, [](TProcedimento &sp) {
        sp.param(QStringLiteral("nmPlanejamento"), QMetaType::QString, QVariant())
            .param(QStringLiteral("dsPlanejamento"), QMetaType::QString, QVariant())
            .param(QStringLiteral("dtInicio"), QMetaType::QDateTime, QVariant())
            .param(QStringLiteral("dtFim"), QMetaType::QDateTime, QVariant())
            .param(QStringLiteral("flAtual"), QMetaType::Bool, QVariant())
            .param(QStringLiteral("dtRegistro"), QMetaType::QDateTime, QVariant())
            .param(QStringLiteral("idUsuarioRegistro"), QMetaType::Int, QVariant())
            .param(QStringLiteral("idRegional"), QMetaType::Int, QVariant())
            .param(QStringLiteral("idEmpresa"), QMetaType::Int, QVariant())
            .param(QStringLiteral("flPlanoAcao"), QMetaType::Bool, QVariant())
            .param(QStringLiteral("idUsuarioGestor"), QMetaType::Int, QVariant());
    });
}

// ---------------------------------------------------------------------------
// hooks

void TfrmCadPlanejamento::MontaQry(bool PreencherCampos)
{
    ConsultasPlanejamento::FiltroLista f;
    using V = ConsultasPlanejamento::Visibilidade;
    f.visibilidade = visualizaTodos ? V::Todos
        : VisualizaTodosDepartamento ? V::Departamento
        : VisualizaSelecionado       ? V::Selecionados
                                     : V::Proprios;
    f.idUsuario = Sessao().idUsuario;
    // The 100-row limit applies only outside a search, so searching can return every match.
    f.limitar100 = !Localizando();
    f.filtraChave = FiltraChave(PreencherCampos);
    f.chave = ChaveID;
    // Only criterion 0 adds a name pattern, built from the search text by TextoContem.
    if (Localizando() && Criterio() == 0)
        f.padraoNome = TextoContem();
    // The record being saved or filled is listed whatever the "Atual" box says.
    f.soAtuais = chkAtual->isChecked() && !f.filtraChave;
    // The database dialect is passed so the list query matches the connected database.
    ConsultasPlanejamento::MontaLista(QRY, f, DM()->dialeto());
}

void TfrmCadPlanejamento::RetornaDados()
{
    // The base call runs first, then the three combos are rebuilt. q is reused, each Monta* call
    // building the next query into it.
    TfrmCad_SPMestreDetalhe::RetornaDados();
    TConsulta q;
    ConsultasPlanejamento::MontaRegionais(q);
    Sessao().MontaCbb(QStringLiteral("--SELECIONE A REGIONAL --"), QStringLiteral("idRegional"), QStringLiteral("nmRegional"),
                  CmbRegional, q);
    // idRegional and idEmpresa are set by SetFields before it calls this. At 0, the selection is
    // left as MontaCbb leaves it.
    if (idRegional > 0)
        CmbRegional->setCurrentIndex(TGeral::CbbIndiceDoObjeto(CmbRegional, idRegional));
    ConsultasPlanejamento::MontaEmpresas(q);
    Sessao().MontaCbb(QStringLiteral("--SELECIONE A EMPRESA--"), QStringLiteral("idEmpresa"),
                  QStringLiteral("nmRazaoSocial"), CmbEmpresa, q);
    if (idEmpresa > 0)
        CmbEmpresa->setCurrentIndex(TGeral::CbbIndiceDoObjeto(CmbEmpresa, idEmpresa));
    ConsultasPlanejamento::MontaGestores(q, DM()->dialeto());
    // The manager combo is not restored here; SetFields calls selecionaGestor after this, once the
    // list exists.
    Sessao().MontaCbb(QStringLiteral("-- SEM GESTOR --"), QStringLiteral("idUsuario"), QStringLiteral("Usuario"), cbbGestor,
                  q);
}

void TfrmCadPlanejamento::SetVisible()
{
    // The widths are the minimum; a column widens to show a whole date,
    // percentage or title in the grid's own font.
    const QFont fonte = dbg->font(), fonteTitulo = dbg->horizontalHeader()->font();
    // Widths are recomputed on the first call or when the body or header font has changed;
    // otherwise the cached values are reused.
    if (m_larguras.isEmpty() || fonte != m_fonteLarguras || fonteTitulo != m_fonteTituloLarguras) {
        const QFontMetrics fm(fonte), fmTitulo(fonteTitulo);
        auto largura = [&](int minima, const QString &titulo, const QString &amostra) {
            // Width = max(minimum, max(sample width in the body font, title width in the header
            // font) + 14). For example, a date measuring 62 px and "Dt. Início" 58 px gives
            // max(70, 76) = 76.
            return qMax(minima, qMax(fm.horizontalAdvance(amostra), fmTitulo.horizontalAdvance(titulo)) + 14);
        };
        // The samples are the widest text each column shows: a full date, "100,00%" and "NÃO".
        const QString data = QStringLiteral("00/00/0000");
        m_larguras = {largura(70, QStringLiteral("Dt. Início"), data), largura(70, QStringLiteral("Dt. Fim"), data),
                      largura(60, QStringLiteral("Percentual"), QStringLiteral("100,00%")),
                      largura(40, QStringLiteral("Atual"), QStringLiteral("NÃO")),
                      largura(70, QStringLiteral("Dt. Registro"), data)};
        m_fonteLarguras = fonte;
        m_fonteTituloLarguras = fonteTitulo;
    }
    AdicionaColuna(QStringLiteral("nmPlanejamento"), QStringLiteral("Planejamento"), 400);
    // The indices 0 to 4 of m_larguras map, in order, to these five columns after the fixed 400 px
    // name column.
    AdicionaColuna(QStringLiteral("dtInicio"), QStringLiteral("Dt. Início"), m_larguras.at(0), TDateColumn);
    AdicionaColuna(QStringLiteral("dtFim"), QStringLiteral("Dt. Fim"), m_larguras.at(1), TDateColumn);
    AdicionaColuna(QStringLiteral("vlPercentual"), QStringLiteral("Percentual"), m_larguras.at(2), TFloatColumn);
    AdicionaColuna(QStringLiteral("Atual"), QStringLiteral("Atual"), m_larguras.at(3));
    AdicionaColuna(QStringLiteral("DtRegistroTela"), QStringLiteral("Dt. Registro"), m_larguras.at(4));
}

void TfrmCadPlanejamento::PreencheParametros(TProcedimento &sp)
{
    TGeral &s = Sessao();
    // dtRegistro is the server's time and idUsuarioRegistro the session user, so every save
    // rewrites who registered the plan and when.
    sp.param(QStringLiteral("nmPlanejamento"), QMetaType::QString, edtNmPlanejamento->text())
        .param(QStringLiteral("dsPlanejamento"), QMetaType::QString, mmoDsPlanejamento->toPlainText())
        .param(QStringLiteral("idRegional"), QMetaType::Int, chaveOuNulo(CmbRegional))
        .param(QStringLiteral("idEmpresa"), QMetaType::Int, chaveOuNulo(CmbEmpresa))
        .param(QStringLiteral("dtInicio"), QMetaType::QDateTime, edtDtInicio->valor())
        .param(QStringLiteral("dtFim"), QMetaType::QDateTime, edtDtFim->valor())
        .param(QStringLiteral("flAtual"), QMetaType::Bool, chbFlAtual->isChecked())
        .param(QStringLiteral("flPlanoAcao"), QMetaType::Bool, chkPlanoAcao->isChecked())
        .param(QStringLiteral("dtRegistro"), QMetaType::QDateTime, s.DataServidor())
        .param(QStringLiteral("idUsuarioRegistro"), QMetaType::Int, s.idUsuario)
        .param(QStringLiteral("idUsuarioGestor"), QMetaType::Int, chaveOuNulo(cbbGestor));
}

void TfrmCadPlanejamento::SetFields()
{
    // With no current row, the controls keep what they show.
    if (QryVazia())
        return;
    ChaveID = Campo(QStringLiteral("idPlanejamento")).toInt();
    edtNmPlanejamento->setText(Campo(QStringLiteral("nmPlanejamento")).toString());
    mmoDsPlanejamento->setPlainText(Campo(QStringLiteral("dsPlanejamento")).toString());
    chbFlAtual->setChecked(Campo(QStringLiteral("flAtual")).toBool());
    chkPlanoAcao->setChecked(Campo(QStringLiteral("flPlanoAcao")).toBool());
    const QVariant regional = Campo(QStringLiteral("idRegional")), empresa = Campo(QStringLiteral("idEmpresa"));
    // A null regional or company becomes 0, which RetornaDados treats as no selection.
    idRegional = regional.isNull() ? 0 : regional.toInt();
    idEmpresa = empresa.isNull() ? 0 : empresa.toInt();
    edtDtInicio->defineValor(Campo(QStringLiteral("dtInicio")));
    edtDtFim->defineValor(Campo(QStringLiteral("dtFim")));
    // The label reads, for example, "Atualizado por: NAME | Em: 05/03/2024 14:30:00", with the
    // user's name trimmed.
    lblUsuarioCadatroEData->setText(
        QStringLiteral("Atualizado por: ") + Campo(QStringLiteral("nmUsuario")).toString().trimmed()
        + QStringLiteral(" | Em: ")
        + Campo(QStringLiteral("dtRegistro")).toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    lblPercentualPlanejamento->setText(QStringLiteral("Percentual:  ")
                                       + FormataPercentual(Campo(QStringLiteral("vlPercentual"))));
    // The order is needed: RetornaDados reads idRegional and idEmpresa set above, and it rebuilds
    // cbbGestor, so the manager can only be selected afterwards.
    RetornaDados();
    selecionaGestor(Campo(QStringLiteral("idUsuarioGestor")));
    AtualizaGrafico();
}

// The plan's manager; one who is no longer active stays listed (marked), so
// saving the plan again keeps him.
void TfrmCadPlanejamento::selecionaGestor(const QVariant &idUsuarioGestor)
{
    const int id = idUsuarioGestor.isNull() ? 0 : idUsuarioGestor.toInt();
    int i = TGeral::CbbIndiceDoObjeto(cbbGestor, id);
    // The manager is not in the list but the id is real, so his name and login are looked up. He
    // is appended as "name - login (inativo)" with his id as the key, which chaveOuNulo returns on
    // save.
    if (i < 0 && id > 0) {
        TConsulta q(QStringLiteral("Select nmUsuario, nmLogin From vwUsuario WITH (NOLOCK) Where idUsuario = :id"));
        q.bind(QStringLiteral("id"), id);
        q.abre();
        if (q.proximo()) {
            cbbGestor->addItem(q.valor(0).toString().trimmed() + QStringLiteral(" - ")
                                   + q.valor(1).toString().trimmed() + QStringLiteral(" (inativo)"),
                               id);
            i = cbbGestor->count() - 1;
        }
    }
    // If the id is 0 or the user does not exist, i stays negative and the first entry is selected.
    cbbGestor->setCurrentIndex(i < 0 ? 0 : i);
}

void TfrmCadPlanejamento::Foco()
{
    edtNmPlanejamento->setFocus();
    edtNmPlanejamento->selectAll();
}

void TfrmCadPlanejamento::AtualizaGrafico()
{
    // Without a current row, fatias stays empty, so every existing slice is removed below.
    QList<QPair<QString, double>> fatias;
    if (!QryVazia()) {
        TConsulta q;
        ConsultasPlanejamento::MontaGraficoStatus(q, Campo(QStringLiteral("idPlanejamento")).toInt());
        q.abre();
        while (q.proximo())
            fatias.append({q.valor(0).toString().trimmed(), q.valor(1).toDouble()});
    }
    // The slices already there take the new labels and sizes (the chart keeps
    // its colour sequence by position); only the difference is added or removed.
    const QList<QPieSlice *> atuais = serieStatus->slices();
    // The surplus slices are removed using the atuais snapshot taken before any removal, so the
    // indices stay valid.
    for (qsizetype i = fatias.size(); i < atuais.size(); ++i)
        serieStatus->remove(atuais.at(i));
    // For example, with 3 slices and 5 statuses, the first 3 are relabelled and resized and 2 are
    // appended. With 5 slices and 2 statuses, 3 are removed and 2 are updated.
    for (qsizetype i = 0; i < fatias.size(); ++i) {
        if (i < atuais.size()) {
            atuais.at(i)->setLabel(fatias.at(i).first);
            atuais.at(i)->setValue(fatias.at(i).second);
        } else {
            QPieSlice *fatia = serieStatus->append(fatias.at(i).first, fatias.at(i).second);
            // Only new slices get hidden labels; reused slices keep whatever label visibility they
            // had.
            fatia->setLabelVisible(false);
        }
    }
}

// ---------------------------------------------------------------------------
// toolbar

void TfrmCadPlanejamento::tbtIncluiClick()
{
    // The base starts the insert. When NaoInclui is set, the labels and the chart are left as they
    // are.
    TfrmCad_SPMestreDetalhe::tbtIncluiClick();
    if (NaoInclui)
        return;
    lblUsuarioCadatroEData->clear();
    // A new plan has no activities yet.
    serieStatus->clear();
    // The percentage label keeps its caption with no value.
    lblPercentualPlanejamento->setText(QStringLiteral("Percentual: "));
}

// With 103027007 the user changes only the plans he registered (or saved
// last), whether or not he also holds 103027006; with 103027006 alone, any
// plan; with neither, nothing.
void TfrmCadPlanejamento::tbtAlteraClick()
{
    // With an empty list this returns silently. For a plan registered by someone else, a message
    // is shown and the base change is never started.
    if (AlteraSomenteCadastros) {
        if (QryVazia())
            return;
        if (Campo(QStringLiteral("idUsuarioRegistro")).toInt() != Sessao().idUsuario) {
            Sessao().MSG_OK(QStringLiteral("Sem Permissão Para Alterar Planejamento"));
            return;
        }
        TfrmCad_SPMestreDetalhe::tbtAlteraClick();
    } else if (AlterarTodos) {
        TfrmCad_SPMestreDetalhe::tbtAlteraClick();
    }
}

void TfrmCadPlanejamento::tbtGravaClick()
{
    // A name of only spaces counts as empty. The save stops and the focus goes to the name.
    if (edtNmPlanejamento->text().trimmed().isEmpty()) {
        Sessao().MSG_OK(QStringLiteral("Informe o Nome do Planejamento"));
        edtNmPlanejamento->setFocus();
        return;
    }
    // When the period is refused, the first tab is shown before focusing the field named in the
    // result, so the field is visible while the message is read.
    if (const auto r = RegraDatas::ConferePeriodo({edtDtInicio, QStringLiteral("Data Início")},
                                                  {edtDtFim, QStringLiteral("Data Fim")})) {
        pgcDados->setCurrentIndex(0);
        Sessao().MSG_OK(r.mensagem);
        r.campo->setFocus();
        return;
    }
    // The base save runs only after both checks pass.
    TfrmCad_SPMestreDetalhe::tbtGravaClick();
}

// An action plan gets its single action point in the same transaction as
// the plan itself: both are stored, or neither.
void TfrmCadPlanejamento::GravaComplementos()
{
    // This runs only for an insert or update of a plan marked as an action plan, and only once
    // ChaveID holds a key above 0.
    if ((Op == TOperacao::i || Op == TOperacao::u) && chkPlanoAcao->isChecked() && ChaveID > 0)
        garantePontoAcaoUnica(ChaveID);
}

void TfrmCadPlanejamento::garantePontoAcaoUnica(int idPlanejamento)
{
    TGeral &s = Sessao();
    // The count defaults to 0. Any existing single action point skips the insert, so saving the
    // same plan again adds no duplicate.
    const int qtd = s.Volte(ConsultasPlanejamento::SqlQtdPontosAcaoUnica(), QStringLiteral("Qtd"), 0,
                            {{QStringLiteral("idPlanejamento"), idPlanejamento}})
                        .toInt();
    if (qtd > 0)
        return;
    TProcedimento sp(QStringLiteral("SPIvltPontoPlanejamento"));
    // idPontoPlanejamento and Retorno are in-out parameters sent as null. The texts and ids are
    // fixed, so every action plan gets the same point.
    sp.param(QStringLiteral("idPontoPlanejamento"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
        .param(QStringLiteral("dsPontoPlanejamento"), QMetaType::QString, QStringLiteral("Ponto De Ação Única"))
        .param(QStringLiteral("dsJustificativa"), QMetaType::QString, QStringLiteral("Ponto de Ação Única"))
        .param(QStringLiteral("dsEspecificidade"), QMetaType::QString, QStringLiteral(""))
        .param(QStringLiteral("idTipoPlanejamento"), QMetaType::Int, 6)
        .param(QStringLiteral("idObjetivo"), QMetaType::Int, 418)
        .param(QStringLiteral("idPlanejamento"), QMetaType::Int, idPlanejamento)
        .param(QStringLiteral("flAprovado"), QMetaType::Bool, true)
        .param(QStringLiteral("dtRegistro"), QMetaType::QDateTime, s.DataServidor())
        .param(QStringLiteral("idUsuarioRegistro"), QMetaType::Int, s.idUsuario)
        .param(QStringLiteral("Retorno"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida);
    ExecutaComplemento(sp);
}

void TfrmCadPlanejamento::tbtExcluiClick()
{
    // Without ExcluirTodos, the delete button does nothing and shows no message.
    if (!ExcluirTodos)
        return;
    TfrmCad_SPMestreDetalhe::tbtExcluiClick();
}

// The user's click on "Atual" shows the list again at once (the search
// again when there is a search text).
void TfrmCadPlanejamento::atualClicado()
{
    // This acts only in browse mode (b); during an insert or change, clicking "Atual" only changes
    // the box.
    if (Op != TOperacao::b)
        return;
    // With search text, the search runs again, and its query reads the box through MontaQry.
    if (!EdtTextoLocaliza->text().isEmpty()) {
        btnLocalizaClick();
        return;
    }
    // Otherwise the list is reopened without filling the fields, the result count is cleared and
    // the columns are rebuilt.
    AbreQRY(false);
    lblQtdResultado->clear();
    SetVisible();
}
