/*
 * Implements the sprint register window. The constructor links the toolbar buttons to permission
 * codes, declares the search criteria and the procedure's parameters, and builds three pages: the
 * fixed "Sprint" page, then "Protocolos" and "Atividades". Overrides of the master-detail base's
 * hooks build the list query, fill the combos and fields, and pass the edited values to the
 * procedure. The two colour check boxes are read from the session's ini each time the data page is
 * shown and written back in done(). tbtGravaClick validates an insert or update before handing
 * over to the base's save.
 */
#include "sprints/cadsprint.h"

#include "data/consulta.h"
#include "data/dm.h"
#include "data/erros.h"
#include "data/geral.h"
#include "sprints/consultassprint.h"
#include "sprints/paginaatividadessprint.h"
#include "ui/dataedit.h"
#include "ui/fabrica.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

// Section and keys in the session's ini under which the states of the two colour check boxes are
// kept.
const QString SecaoConfig = QStringLiteral("Cadastro de Sprint");
const QString ChaveCor = QStringLiteral("Listar Respo. por Cor");
const QString ChaveCorAtividades = QStringLiteral("Listar Respo. por Cor (aba Atividades)");

// Eight colours, slots 0 to 7, indexed by TproProtocoloSprint::IndiceCor in CorDaLinha; the last
// slot is plain white.
QList<QColor> cores()
{
    return {QColor(0xDF, 0xF4, 0xFF), QColor(0xFF, 0xE8, 0xE8), QColor(0xDD, 0xFF, 0xEE), QColor(0xFF, 0xFF, 0xD9),
            QColor(0xF8, 0xF0, 0xFF), QColor(0xFF, 0xEB, 0xD9), QColor(0xE2, 0xE2, 0xC7), QColor(0xFF, 0xFF, 0xFF)};
}

// The default is "1", so a missing key reads as true. Only "0", "false", "nao" or "não" give
// false, after trimming and lowercasing: " False " gives false, while "yes" or "2" give true.
bool leBool(const QString &chave)
{
    const QString v = Sessao().Ini->valor(SecaoConfig, chave, QStringLiteral("1")).trimmed().toLower();
    return !(v == QLatin1String("0") || v == QLatin1String("false") || v == QLatin1String("nao")
             || v == QLatin1String("não"));
}

} // namespace

// Compares the texts of the tree's current sort column without case, or column 0 when the item has
// no tree. Numbers compare as text, so priority "10" sorts before "9".
bool TItemProtocoloSprint::operator<(const QTreeWidgetItem &outro) const
{
    const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
    return QString::compare(text(c), outro.text(c), Qt::CaseInsensitive) < 0;
}

// ListaDeCores is const, so it can only be filled here in the initializer list.
TfrmCadSprint::TfrmCadSprint(QWidget *parent) : TCadPorChave(parent), ListaDeCores(cores())
{
    setWindowTitle(QStringLiteral("Cadastro de Sprint"));
    setObjectName(QStringLiteral("frmCadSprint"));
    DefineOperacao(tbtInclui, cdInclui);
    DefineOperacao(tbtAltera, cdAltera);
    DefineOperacao(tbtExclui, cdExclui);
    // The order matters: MontaQry and criterioAlterado read Criterio() as 0 for description, 1 for
    // start date and 2 for end date.
    LocalizarPor({QStringLiteral("Descrição"), QStringLiteral("Data de Início"), QStringLiteral("Data de Fim")});
    DefineProcedimentos(QStringLiteral("proSprint"));
    declaraParametros();

    chbSomenteAtivos = new QCheckBox(QStringLiteral("Somente Ativos"), PNL);
    chbSomenteAtivos->setObjectName(QStringLiteral("chbSomenteAtivos"));
    chbSomenteAtivos->setChecked(true);
    // Inserted just before the last widget of the panel's layout. If that layout is not a
    // QBoxLayout, the check box is created but not placed in it.
    if (auto *l = qobject_cast<QBoxLayout *>(PNL->layout()))
        l->insertWidget(l->count() - 1, chbSomenteAtivos);
    connect(cmbLocalizaPor, &QComboBox::currentIndexChanged, this, [this] { criterioAlterado(); });

    montaPaginaSprint();
    // Set after the Sprint page and before the detail pages, so that only the first page counts as
    // fixed.
    QtdAbasFixas = 1;
    montaPaginaProtocolos();
    tbsAtividades = AdicionaPagina(QStringLiteral("tbsAtividades"), QStringLiteral("Atividades"));
    pagAtividades = new TPaginaAtividadesSprint(tbsAtividades);
    // The activities page's check box is kept here so that leCores and gravaCores can read and
    // store it along with chbResponsavelCor.
    chbAtividadeCor = pagAtividades->chbAtividadeCor;

    connect(pgcDados, &QTabWidget::currentChanged, this, [this] { protegido([this] { paginaMostrada(); }); });
    resize(1000, 640);
}

TfrmCadSprint::~TfrmCadSprint() = default;

void TfrmCadSprint::declaraParametros()
{
    // idSprint is the input/output key. The other parameters start null; PreencheParametros later
    // fills them under the same names and types.
    DefineChave(QStringLiteral("idSprint"), TProcedimento::EntradaSaida, [](TProcedimento &sp) {
        sp.param(QStringLiteral("dtInicio"), QMetaType::QDateTime, QVariant())
            .param(QStringLiteral("dtFim"), QMetaType::QDateTime, QVariant())
            .param(QStringLiteral("dsSprint"), QMetaType::QString, QVariant())
            .param(QStringLiteral("idProductOwner"), QMetaType::Int, QVariant())
            .param(QStringLiteral("idUnidadeFilial"), QMetaType::Int, QVariant())
            .param(QStringLiteral("flAtivo"), QMetaType::Bool, QVariant());
    });
}

QColor TfrmCadSprint::CorDaLinha(const TproProtocoloSprint &r) const
{
    // A slot colour is used only when there is a responsible (id > 0) and the index is within the
    // list. For example, IndiceCor 8 or a responsible of 0 falls back to 00FF00.
    if (r.idUsuarioResponsavel > 0 && r.IndiceCor >= 0 && r.IndiceCor < ListaDeCores.size())
        return ListaDeCores[r.IndiceCor];
    return QColor(0x00, 0xFF, 0x00);
}

std::optional<QColor> TfrmCadSprint::CorDoTexto(int idStatusProducao)
{
    // Status ids 4, 5/6/12, 7 and 13 each map to one text colour. Any other id returns nullopt,
    // and the row keeps its default colour.
    switch (idStatusProducao) {
    case 4:
        return QColor(0x00, 0x00, 0xFF);
    case 5:
    case 6:
    case 12:
        return QColor(0x00, 0x80, 0x00);
    case 7:
        return QColor(0xFF, 0x00, 0x00);
    case 13:
        return QColor(0x80, 0x00, 0x80);
    default:
        return std::nullopt;
    }
}

// ---------------------------------------------------------------------------
// window

void TfrmCadSprint::FormShow()
{
    // "Somente Ativos" is checked again on every show, before the base's FormShow runs.
    chbSomenteAtivos->setChecked(true);
    TfrmCad_SPMestreDetalhe::FormShow();
    // Fits the frame (the parent widget when there is one) to the MDI viewport, minus 20 in width
    // and 100 in height. A 1200x800 viewport gives 1180x700. Viewports of 200 or less in either
    // dimension leave the size unchanged.
    if (QMdiArea *area = Sessao().AreaMdi) {
        const QSize cliente = area->viewport()->size();
        if (cliente.width() > 200 && cliente.height() > 200) {
            QWidget *quadro = parentWidget() ? parentWidget() : this;
            quadro->resize(cliente.width() - 20, cliente.height() - 100);
        }
    }
}

void TfrmCadSprint::done(int resultado)
{
    // The colour states are stored before the base closes the window.
    gravaCores();
    TfrmCad_SPMestreDetalhe::done(resultado);
}

void TfrmCadSprint::leCores()
{
    chbResponsavelCor->setChecked(leBool(ChaveCor));
    if (chbAtividadeCor)
        chbAtividadeCor->setChecked(leBool(ChaveCorAtividades));
}

void TfrmCadSprint::gravaCores()
{
    // Without a session or an ini, nothing is stored.
    if (!SessaoAtual() || !Sessao().Ini)
        return;
    TArquivoIni &ini = *Sessao().Ini;
    auto texto = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    // The second defineValor sits before the || so that it always runs. The file is written only
    // when at least one value reports a change.
    bool mudou = ini.defineValor(SecaoConfig, ChaveCor, texto(chbResponsavelCor->isChecked()));
    if (chbAtividadeCor)
        mudou = ini.defineValor(SecaoConfig, ChaveCorAtividades, texto(chbAtividadeCor->isChecked())) || mudou;
    if (mudou)
        ini.grava();
}

void TfrmCadSprint::criterioAlterado()
{
    // The two date criteria take a date; the description none.
    EdtTextoLocaliza->clear();
    // Index 0 (description) has no mask; the two date criteria get a dd/mm/yyyy mask with '_'
    // blanks. The text is cleared first so that the old value is not forced into the new mask.
    EdtTextoLocaliza->setInputMask(Criterio() == 0 ? QString() : QStringLiteral("99/99/9999;_"));
}

void TfrmCadSprint::paginaMostrada()
{
    // Protocolos is rebuilt every time it is shown. Atividades loads only when there is a current
    // record with a positive key.
    if (pgcDados->currentWidget() == tbsProtocolos)
        MostraProtocolos();
    else if (pgcDados->currentWidget() == tbsAtividades && !QryVazia() && ChaveID > 0)
        pagAtividades->carrega(ChaveID, ListaDeCores);
}

// ---------------------------------------------------------------------------
// hooks

void TfrmCadSprint::MontaQry(bool PreencherCampos)
{
    ConsultasSprint::FiltroLista f;
    // The row limit applies to the plain listing, not to a search.
    f.limitar = !Localizando();
    f.filtraChave = FiltraChave(PreencherCampos);
    f.chave = ChaveID;
    // The sprint just saved (or being changed) stays listed even when inactive.
    f.somenteAtivos = chbSomenteAtivos->isChecked() && !f.filtraChave;
    if (Localizando()) {
        if (Criterio() == 0) {
            f.criterio = ConsultasSprint::Criterio::Descricao;
            f.padrao = TextoContem();
        } else {
            f.criterio = Criterio() == 1 ? ConsultasSprint::Criterio::DataInicio : ConsultasSprint::Criterio::DataFim;
            const QString texto = EdtTextoLocaliza->text();
            // A bad date throws with a message before any query is built.
            if (!TGeral::ValidaData(texto, true))
                throw ErroVelto(QStringLiteral("Informe uma data válida (dia/mês/ano) para pesquisar."));
            f.data = TGeral::TextoParaDataHora(texto).date();
        }
    }
    ConsultasSprint::MontaLista(QRY, f, DM()->dialeto());
}

void TfrmCadSprint::RetornaDados()
{
    TGeral &s = Sessao();
    TConsulta q;
    // The same TConsulta is reused for the second combo.
    ConsultasSprint::MontaUsuariosAtivos(q);
    s.MontaCbb(QStringLiteral("-- Selecione o Product Owner --"), QStringLiteral("idUsuario"), QStringLiteral("nmUsuario"),
               cmbProductOwner, q);
    // Reselects the loaded owner by id. A zero id or an id not found leaves index 0, the
    // "Selecione" placeholder.
    int i = idProductOwner > 0 ? TGeral::CbbIndiceDoObjeto(cmbProductOwner, idProductOwner) : -1;
    cmbProductOwner->setCurrentIndex(i < 0 ? 0 : i);
    ConsultasSprint::MontaDepartamentos(q);
    s.MontaCbb(QStringLiteral("-- Selecione um Departamento --"), QStringLiteral("idUnidadeFilial"),
               QStringLiteral("dsUnidade"), cmbDepartamento, q);
    i = idUnidadeFilial > 0 ? TGeral::CbbIndiceDoObjeto(cmbDepartamento, idUnidadeFilial) : -1;
    cmbDepartamento->setCurrentIndex(i < 0 ? 0 : i);
}

void TfrmCadSprint::SetVisible()
{
    AdicionaColuna(QStringLiteral("dtInicio"), QStringLiteral("Dt. Início"), 100, TDateColumn);
    AdicionaColuna(QStringLiteral("dtFim"), QStringLiteral("Dt. Fim"), 100, TDateColumn);
    AdicionaColuna(QStringLiteral("flAtivo"), QStringLiteral("Ativo"), 80, TBooleanColumn);
    AdicionaColuna(QStringLiteral("dsSprint"), QStringLiteral("Descrição"), 300);
    AdicionaColuna(QStringLiteral("nmDepartamento"), QStringLiteral("Departamento"), 200);
    AdicionaColuna(QStringLiteral("nmProductOwner"), QStringLiteral("Product Owner"), 200);
}

// Names and types match those in declaraParametros. The combos pass the key of the chosen item.
void TfrmCadSprint::PreencheParametros(TProcedimento &sp)
{
    // Dates as dates (checked before the save: valor() raises on a bad one).
    sp.param(QStringLiteral("dtInicio"), QMetaType::QDateTime, edtDtInicio->valor())
        .param(QStringLiteral("dtFim"), QMetaType::QDateTime, edtDtFim->valor())
        .param(QStringLiteral("dsSprint"), QMetaType::QString, edtDsSprint->text().trimmed())
        .param(QStringLiteral("idProductOwner"), QMetaType::Int, TGeral::CbbChave(cmbProductOwner))
        .param(QStringLiteral("idUnidadeFilial"), QMetaType::Int, TGeral::CbbChave(cmbDepartamento))
        .param(QStringLiteral("flAtivo"), QMetaType::Bool, chbFlAtivo->isChecked());
}

void TfrmCadSprint::tbsDadosShow()
{
    // The base runs first, then the stored colours are applied, and only an insert forces the
    // active flag.
    TfrmCad_SPMestreDetalhe::tbsDadosShow();
    leCores();
    if (Op == TOperacao::i)
        chbFlAtivo->setChecked(true); // a new sprint is active
}

void TfrmCadSprint::SetFields()
{
    // On an empty query, the page keeps its current values.
    if (QryVazia())
        return;
    ChaveID = Campo(QStringLiteral("idSprint")).toInt();
    edtDtInicio->defineValor(Campo(QStringLiteral("dtInicio")));
    edtDtFim->defineValor(Campo(QStringLiteral("dtFim")));
    edtDsSprint->setText(Campo(QStringLiteral("dsSprint")).toString());
    // The two ids are stored before RetornaDados so that it can reselect them in the rebuilt
    // combos.
    idProductOwner = Campo(QStringLiteral("idProductOwner")).toInt();
    idUnidadeFilial = Campo(QStringLiteral("idUnidadeFilial")).toInt();
    chbFlAtivo->setChecked(Campo(QStringLiteral("flAtivo")).toBool());
    RetornaDados();
}

void TfrmCadSprint::Foco()
{
    edtDtInicio->setFocus();
    edtDtInicio->selectAll();
}

void TfrmCadSprint::tbtGravaClick()
{
    // Only insert and update are validated; any other operation goes straight to the base.
    if (Op == TOperacao::i || Op == TOperacao::u) {
        TGeral &s = Sessao();
        // Shows the message, returns to page 0 where these controls live, and focuses the
        // offending control. "return recusa(...)" leaves tbtGravaClick without saving.
        auto recusa = [&](const QString &texto, QWidget *controle) {
            s.MSG_OK(texto);
            pgcDados->setCurrentIndex(0);
            controle->setFocus();
        };
        // Index 0 is the placeholder, so an index of 0 or less means nothing is chosen.
        if (cmbDepartamento->currentIndex() <= 0)
            return recusa(QStringLiteral("Selecione o Departamento"), cmbDepartamento);
        if (cmbProductOwner->currentIndex() <= 0)
            return recusa(QStringLiteral("Selecione o Product Owner"), cmbProductOwner);
        // Dates are day/month/year and both are needed.
        if (edtDtInicio->vazia() || !edtDtInicio->dataValida())
            return recusa(QStringLiteral("Informe uma Data de Início válida (dia/mês/ano)."), edtDtInicio);
        if (edtDtFim->vazia() || !edtDtFim->dataValida())
            return recusa(QStringLiteral("Informe uma Data de Fim válida (dia/mês/ano)."), edtDtFim);
        // A non-empty result from the period rule carries the message and the field to focus, and
        // it refuses the save.
        if (const auto r = RegraDatas::ConferePeriodo({edtDtInicio, QStringLiteral("Data de Início")},
                                                      {edtDtFim, QStringLiteral("Data de Fim")}))
            return recusa(r.mensagem, r.campo);
    }
    TfrmCad_SPMestreDetalhe::tbtGravaClick();
}
