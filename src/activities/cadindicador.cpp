/*
 * Register form for indicators, in master-detail layout with an "Indicador" page and an
 * attachments page handled by TPaginaAnexos. The constructor declares the vltIndicador procedures
 * with idIndicador as an input-output key, builds the page and wires the signals. The chosen
 * indicator type decides which value fields are enabled. While an attachment transfer runs, every
 * toolbar action is refused, the tab bars and the grid are disabled, and closing waits for the
 * attachments page. MontaLista is a static query builder that the command form also uses.
 */
#include "activities/cadindicador.h"

#include "activities/campos.h"
#include "data/consulta.h"
#include "data/erros.h"
#include "data/dm.h"
#include "ui/gradedados.h"
#include "ui/maiusculas.h"
#include "ui/paginaanexos.h"
#include "ui/pecasformulario.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

TfrmCadIndicador::TfrmCadIndicador(QWidget *parent) : TCadPorChave(parent)
{
    setWindowTitle(QStringLiteral("Cadastro de Indicadores"));
    LocalizarPor({QStringLiteral("Nome"), QStringLiteral("Usuário Audita")});
    DefineProcedimentos(QStringLiteral("vltIndicador"));
    DefineChave(QStringLiteral("idIndicador"), TProcedimento::EntradaSaida, [](TProcedimento &sp) {
        sp.param(QStringLiteral("nmIndicador"), QMetaType::QString, QVariant())
            .param(QStringLiteral("dsIndicador"), QMetaType::QString, QVariant())
            .param(QStringLiteral("idUsuarioAudita"), QMetaType::Int, QVariant())
            .param(QStringLiteral("idTipoIndicador"), QMetaType::Int, QVariant())
            .param(QStringLiteral("vlTexto"), QMetaType::QString, QVariant())
            .param(QStringLiteral("vlReal"), QMetaType::Double, QVariant())
            .param(QStringLiteral("vlInteger"), QMetaType::Int, QVariant());
    });

    montaPaginaIndicador();
    // Counts the "Indicador" page as the only fixed page; the attachments tab is added after it.
    QtdAbasFixas = 1;
    // The attachments page gets its table, its key column, the owner column that points back to
    // idIndicador, and the folder where files are kept.
    tbsAnexos = new TPaginaAnexos({QStringLiteral("vltArquivoIndicador"), QStringLiteral("idArquivoIndicador"),
                                   QStringLiteral("idIndicador"), QStringLiteral("ArquivosAnexados/Velto/Indicador")});
    tbsAnexos->setObjectName(QStringLiteral("tbsAnexos"));
    pgcDados->addTab(tbsAnexos, QStringLiteral("Anexos"));

    // The attachments page is loaded lazily, each time its tab becomes current, and errors are
    // handled through protegido.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this] { protegido([this] { paginaMostrada(); }); });
    connect(tbsAnexos, &TPaginaAnexos::processamentoAlterado, this, &TfrmCadIndicador::processamentoAlterado);
    // Closing asked for during a transfer happens once the transfer's handler is over.
    connect(tbsAnexos, &TPaginaAnexos::fechamentoPronto, this, [this] { done(QDialog::Rejected); },
            Qt::QueuedConnection);
    // Changing the type re-enables the value fields at once, without waiting for a save.
    connect(CmbTipoIndicador, &QComboBox::currentIndexChanged, this, [this] { AplicaTipo(); });
    connect(actBuscarUsuario, &QAction::triggered, this, [this] { protegido([this] { buscaUsuario(); }); });
    connect(actLimparUsuario, &QAction::triggered, this, [this] { limpaUsuario(); });
    resize(780, 560);
}

void TfrmCadIndicador::montaPaginaIndicador()
{
    pgcDados->setTabText(0, QStringLiteral("Indicador"));
    QWidget *p = tbsPrincipal;
    edtNome = new QLineEdit(p);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    edtNome->setMaxLength(150);
    edtNome->setValidator(new TMaiusculas(edtNome));
    edtDescricao = new QPlainTextEdit(p);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setTabChangesFocus(true);
    CmbTipoIndicador = new QComboBox(p);
    CmbTipoIndicador->setObjectName(QStringLiteral("CmbTipoIndicador"));
    CmbTipoIndicador->setMinimumContentsLength(24);
    edtVlTexto = new QPlainTextEdit(p);
    edtVlTexto->setObjectName(QStringLiteral("edtVlTexto"));
    edtVlTexto->setTabChangesFocus(true);
    // Both numeric edits start at "0" and only take digits, are right-aligned and have a fixed
    // width of 160.
    edtVlReal = new QLineEdit(QStringLiteral("0"), p);
    edtVlReal->setObjectName(QStringLiteral("edtVlReal"));
    edtVlInteiro = new QLineEdit(QStringLiteral("0"), p);
    edtVlInteiro->setObjectName(QStringLiteral("edtVlInteiro"));
    for (QLineEdit *e : {edtVlReal, edtVlInteiro}) {
        Campos::SoNumeros(e);
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(160);
    }
    // CampoBusca returns an edit with a clear action and a search action. The search action opens
    // the user chooser, and the clear action resets idUsuario to 0.
    const Campos::TCampoBusca usuario = Campos::CampoBusca(p, QStringLiteral("edtUsuario"));
    edtUsuario = usuario.edit;
    actLimparUsuario = usuario.limpar;
    actBuscarUsuario = usuario.buscar;

    auto *grade = new QGridLayout(p);
    grade->setContentsMargins(10, 10, 10, 10);
    grade->setHorizontalSpacing(8);
    grade->setVerticalSpacing(6);
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment topo = Qt::AlignRight | Qt::AlignTop;
    grade->addWidget(Rotulo(QStringLiteral("Nome do Indicador*"), edtNome, p, true), 0, 0, direita);
    grade->addWidget(edtNome, 0, 1, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Descrição"), edtDescricao, p, true), 1, 0, topo);
    grade->addWidget(edtDescricao, 1, 1, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Tipo de Indicador"), CmbTipoIndicador, p, true), 2, 0, direita);
    grade->addWidget(CmbTipoIndicador, 2, 1, 1, 3, Qt::AlignLeft);
    grade->addWidget(Rotulo(QStringLiteral("Tipo Texto"), edtVlTexto, p, true), 3, 0, topo);
    grade->addWidget(edtVlTexto, 3, 1, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Tipo Financeiro ou %"), edtVlReal, p, true), 4, 0, direita);
    grade->addWidget(edtVlReal, 4, 1);
    grade->addWidget(Rotulo(QStringLiteral("Tipo Inteiro"), edtVlInteiro, p, true), 4, 2, direita);
    grade->addWidget(edtVlInteiro, 4, 3, Qt::AlignLeft);
    grade->addWidget(Rotulo(QStringLiteral("Usuário Audita"), edtUsuario, p, true), 5, 0, direita);
    grade->addWidget(edtUsuario, 5, 1, 1, 3);
    grade->setColumnStretch(3, 1);
    // Row stretch 2 for the description and 1 for the text value give these two text areas all
    // spare height, two shares against one.
    grade->setRowStretch(1, 2);
    grade->setRowStretch(3, 1);

    // The tab order follows the grid from top to bottom, so the last label column's order is kept.
    QWidget::setTabOrder(edtNome, edtDescricao);
    QWidget::setTabOrder(edtDescricao, CmbTipoIndicador);
    QWidget::setTabOrder(CmbTipoIndicador, edtVlTexto);
    QWidget::setTabOrder(edtVlTexto, edtVlReal);
    QWidget::setTabOrder(edtVlReal, edtVlInteiro);
    QWidget::setTabOrder(edtVlInteiro, edtUsuario);
}

bool TfrmCadIndicador::FTPEmProcesso() const
{
    return tbsAnexos->emProcesso();
}

// ---------------------------------------------------------------------------
// hooks

void TfrmCadIndicador::MontaLista(TConsulta &q, bool limitar, bool filtraChave, int chave, int criterio,
                                  const QString &padrao)
{
    const TDialeto dialeto = DM() ? DM()->dialeto() : TDialeto();
    // The LEFT JOIN keeps indicators without an auditing user, whose nmUsuario comes back null. "1
    // = 1" lets every later filter start with AND.
    q.add(QStringLiteral("SELECT ") + (limitar ? dialeto.top(30) : QString()) + QStringLiteral("I.*, U.nmUsuario, U.nmLogin"))
        .add(QStringLiteral("FROM vltIndicador I WITH (NOLOCK)"))
        .add(QStringLiteral("LEFT JOIN vwUsuario U WITH (NOLOCK) ON I.idUsuarioAudita = U.idUsuario"))
        .add(QStringLiteral(" WHERE  1  =  1"));
    if (filtraChave)
        q.add(QStringLiteral(" AND I.idIndicador = :ChaveID")).bind(QStringLiteral("ChaveID"), chave);
    // Only a null pattern skips the search; an empty but non-null string still adds the LIKE
    // filter. criterio 1 matches the auditor's name, and any other value matches the indicator's
    // name.
    if (!padrao.isNull()) {
        q.add(criterio == 1 ? QStringLiteral(" AND U.nmUsuario LIKE :texto") : QStringLiteral(" AND I.nmIndicador LIKE :texto"))
            .bind(QStringLiteral("texto"), padrao);
    }
    q.add(QStringLiteral(" ORDER BY I.nmIndicador") + (limitar ? dialeto.limite(30) : QString()));
}

void TfrmCadIndicador::MontaQry(bool PreencherCampos)
{
    MontaLista(QRY, !Localizando(), FiltraChave(PreencherCampos), ChaveID, Criterio(),
               Localizando() ? TextoContem() : QString());
}

void TfrmCadIndicador::RetornaDados()
{
    // Fills the type combo under a placeholder, with idTipoIndicador passed in as the current
    // choice. AplicaTipo then enables the fields for whatever type ends up selected.
    MontaEscolha(CmbTipoIndicador, QStringLiteral(" -- SELECIONE O TIPO -- "),
                 QStringLiteral("SELECT idTipoIndicador, nmTipoIndicador FROM vltTipoIndicador WITH (NOLOCK) ORDER BY nmTipoIndicador"),
                 QStringLiteral("idTipoIndicador"), QStringLiteral("nmTipoIndicador"), idTipoIndicador);
    AplicaTipo();
}

void TfrmCadIndicador::SetVisible()
{
    AdicionaColuna(QStringLiteral("nmIndicador"), QStringLiteral("Nome do Indicador"), 350);
    AdicionaColuna(QStringLiteral("nmUsuario"), QStringLiteral("Usuário Audita"), 180);
}

void TfrmCadIndicador::PreencheParametros(TProcedimento &sp)
{
    sp.param(QStringLiteral("nmIndicador"), QMetaType::QString, edtNome->text())
        .param(QStringLiteral("dsIndicador"), QMetaType::QString, edtDescricao->toPlainText())
        .param(QStringLiteral("idTipoIndicador"), QMetaType::Int, Campos::ChaveEscolhida(CmbTipoIndicador))
        .param(QStringLiteral("vlTexto"), QMetaType::QString, edtVlTexto->toPlainText())
        .param(QStringLiteral("vlReal"), QMetaType::Double, Campos::Real(edtVlReal->text()))
        .param(QStringLiteral("vlInteger"), QMetaType::Int, Campos::Inteiro(edtVlInteiro->text()))
        .param(QStringLiteral("idUsuarioAudita"), QMetaType::Int, idUsuario > 0 ? QVariant(idUsuario) : QVariant());
}

void TfrmCadIndicador::SetFields()
{
    if (QryVazia())
        return;
    ChaveID = Campo(QStringLiteral("idIndicador")).toInt();
    const QVariant auditor = Campo(QStringLiteral("idUsuarioAudita"));
    // A null auditor becomes 0, the same state that limpaUsuario leaves.
    idUsuario = auditor.isNull() ? 0 : auditor.toInt();
    edtNome->setText(Campo(QStringLiteral("nmIndicador")).toString().trimmed());
    edtDescricao->setPlainText(Campo(QStringLiteral("dsIndicador")).toString().trimmed());
    edtUsuario->setText(Campo(QStringLiteral("nmUsuario")).toString().trimmed());
    edtVlTexto->setPlainText(Campo(QStringLiteral("vlTexto")).toString().trimmed());
    edtVlReal->setText(Campos::TextoReal(Campo(QStringLiteral("vlReal"))));
    edtVlInteiro->setText(Campos::TextoInteiro(Campo(QStringLiteral("vlInteger"))));
    idTipoIndicador = Campo(QStringLiteral("idTipoIndicador")).toInt();
    {
        // Signals are blocked so that selecting the type does not run AplicaTipo halfway through.
        // A stored type missing from the combo leaves no index, so the placeholder at 0 is chosen,
        // and AplicaTipo runs once afterwards.
        const QSignalBlocker b(CmbTipoIndicador);
        Campos::SelecionaChave(CmbTipoIndicador, idTipoIndicador);
        if (CmbTipoIndicador->currentIndex() < 0)
            CmbTipoIndicador->setCurrentIndex(0);
    }
    AplicaTipo();
}

void TfrmCadIndicador::Foco()
{
    edtNome->setFocus();
    edtNome->selectAll();
}

// ---------------------------------------------------------------------------
// type and auditing user

void TfrmCadIndicador::AplicaTipo()
{
    // Type key 1 enables the text value, 2 or 3 the real value, and 4 the integer value. The
    // placeholder or any other key disables all three. PreencheParametros still sends all three
    // values whether or not they are enabled.
    const int tipo = Campos::ChaveEscolhida(CmbTipoIndicador);
    edtVlTexto->setEnabled(tipo == 1);
    edtVlReal->setEnabled(tipo == 2 || tipo == 3);
    edtVlInteiro->setEnabled(tipo == 4);
}

void TfrmCadIndicador::buscaUsuario()
{
    EscolheUsuario(this, idUsuario, edtUsuario);
}

void TfrmCadIndicador::limpaUsuario()
{
    idUsuario = 0;
    edtUsuario->clear();
}

// ---------------------------------------------------------------------------
// attachments

void TfrmCadIndicador::paginaMostrada()
{
    // Does nothing unless the attachments tab is current. With no row, the owner is 0 and nothing
    // is loaded; otherwise the files of ChaveID are loaded.
    if (pgcDados->currentWidget() != tbsAnexos)
        return;
    tbsAnexos->defineDono(QryVazia() ? 0 : ChaveID);
    if (!QryVazia())
        tbsAnexos->carrega();
}

bool TfrmCadIndicador::recusaDuranteTransferencia()
{
    if (!FTPEmProcesso())
        return false;
    // Shows the attachments page's message and returns true so the caller stops.
    Sessao().MSG_OK(TPaginaAnexos::MensagemProcessando(), true);
    return true;
}

void TfrmCadIndicador::processamentoAlterado(bool emProcesso)
{
    // The record must not change under a transfer: no way to another row or page.
    PGC->tabBar()->setEnabled(!emProcesso);
    pgcDados->tabBar()->setEnabled(!emProcesso);
    dbg->setEnabled(!emProcesso);
}

void TfrmCadIndicador::done(int resultado)
{
    // While the attachments page refuses to close, the dialog stays open; the queued
    // fechamentoPronto connection calls done again later.
    if (!tbsAnexos->podeFechar())
        return;
    TfrmCad_SPMestreDetalhe::done(resultado);
}

// ---------------------------------------------------------------------------
// toolbar

void TfrmCadIndicador::tbtIncluiClick()
{
    // Each toolbar action first checks for a running transfer, so the record cannot change or
    // leave during one.
    if (recusaDuranteTransferencia())
        return;
    TfrmCad_SPMestreDetalhe::tbtIncluiClick();
    if (NaoInclui)
        return;
    // After a successful base insert, the auditor and type state is reset and both numbers go back
    // to "0" before the fields are re-enabled.
    idUsuario = 0;
    idTipoIndicador = 0;
    edtVlReal->setText(QStringLiteral("0"));
    edtVlInteiro->setText(QStringLiteral("0"));
    AplicaTipo();
}

void TfrmCadIndicador::tbtAlteraClick()
{
    if (recusaDuranteTransferencia())
        return;
    TfrmCad_SPMestreDetalhe::tbtAlteraClick();
}

void TfrmCadIndicador::tbtCancelaClick()
{
    if (recusaDuranteTransferencia())
        return;
    TfrmCad_SPMestreDetalhe::tbtCancelaClick();
}

void TfrmCadIndicador::tbtExcluiClick()
{
    if (recusaDuranteTransferencia())
        return;
    TfrmCad_SPMestreDetalhe::tbtExcluiClick();
}

void TfrmCadIndicador::tbtGravaClick()
{
    if (recusaDuranteTransferencia())
        return;
    TGeral &s = Sessao();
    if (edtNome->text().trimmed().isEmpty()) {
        s.MSG_OK(QStringLiteral("Informe o nome do Indicador!"), true);
        edtNome->setFocus();
        return;
    }
    if (!ExigeEscolhas({{CmbTipoIndicador, QStringLiteral("É obrigatório a escolha de um Tipo de Indicador!")}}))
        return;
    // A number that does not read is told here, at its edit, before anything is sent.
    for (QLineEdit *e : {edtVlReal, edtVlInteiro}) {
        // Runs the same conversions that PreencheParametros will use and throws away the results;
        // only the ErroVelto thrown by an unreadable number matters here.
        try {
            if (e == edtVlReal)
                Campos::Real(e->text());
            else
                Campos::Inteiro(e->text());
        } catch (const ErroVelto &erro) {
            // The conversion's own message is shown, and the faulty edit gets focus with its text
            // selected, so the base save never runs.
            s.MSG_OK(erro.mensagem(), true);
            e->setFocus();
            e->selectAll();
            return;
        }
    }
    TfrmCad_SPMestreDetalhe::tbtGravaClick();
}
