/*
 * Builds the two-tab register window, with a searchable list and a data page, and drives its
 * insert, change, delete and save cycle through the stored procedures SPI, SPU and SPD. FormShow
 * prepares the list. Subclass hooks such as MontaQry, SetFields, SetInsert, SetUpdate, SetDelete
 * and SetKey supply the query and the procedure parameters. Before a change or a delete,
 * GuardaLinhaLida keeps the stored row and compares it with the grid, and ConfereLinhaLida checks
 * it again inside the write's transaction. Saves and deletes run inside a TTransacao, which is
 * confirmed only when the procedure and its follow-up writes all succeed.
 */
#include "ui/cadsp.h"

#include "data/dm.h"
#include "data/erros.h"
#include "data/linhatabela.h"
#include "ui/conflito.h"
#include "ui/gradedados.h"
#include "ui/icones.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

TfrmCad_SP::TfrmCad_SP(QWidget *parent) : TfrmCad(parent)
{
    montaTela();
    // The height adds the toolbar's own height to 455, so the tabs get the same room whatever the
    // toolbar's size hint is.
    resize(694, 455 + ToolBar1->sizeHint().height());
}

TfrmCad_SP::~TfrmCad_SP() = default;

void TfrmCad_SP::montaTela()
{
    PGC = new QTabWidget(this);
    PGC->setObjectName(QStringLiteral("PGC"));
    PGC->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 75px; min-height: 19px; }"));
    // layout() is the vertical box that TfrmCad's constructor made, so the tabs sit below the
    // toolbar.
    layout()->addWidget(PGC);

    // list tab
    tbsLista = new QWidget;
    tbsLista->setObjectName(QStringLiteral("tbsLista"));
    auto *lista = new QVBoxLayout(tbsLista);
    lista->setContentsMargins(4, 4, 4, 4);
    lista->setSpacing(4);

    PNL = new QWidget(tbsLista);
    PNL->setObjectName(QStringLiteral("PNL"));
    PNL->setFixedHeight(40);
    auto *topo = new QHBoxLayout(PNL);
    topo->setContentsMargins(4, 2, 4, 2);
    auto *lblLocalizaPor = new QLabel(QStringLiteral("Localizar por:"), PNL);
    cmbLocalizaPor = new QComboBox(PNL);
    cmbLocalizaPor->setObjectName(QStringLiteral("cmbLocalizaPor"));
    cmbLocalizaPor->setFixedWidth(156);
    lblLocalizaPor->setBuddy(cmbLocalizaPor);
    auto *lblInformacao = new QLabel(QStringLiteral("Informação a ser pesquisada:"), PNL);
    EdtTextoLocaliza = new QLineEdit(PNL);
    EdtTextoLocaliza->setObjectName(QStringLiteral("EdtTextoLocaliza"));
    EdtTextoLocaliza->setToolTip(QStringLiteral("Deve se Informar o que se deseja Pesquisar"));
    lblInformacao->setBuddy(EdtTextoLocaliza);
    BtnLocaliza = new QPushButton(IconeCadastro(TIcone::Localiza), QStringLiteral("Localiza"), PNL);
    BtnLocaliza->setObjectName(QStringLiteral("BtnLocaliza"));
    BtnLocaliza->setAutoDefault(false);
    lblQtdResultado = new QLabel(QStringLiteral("Qtd:"), PNL);
    lblQtdResultado->setObjectName(QStringLiteral("lblQtdResultado"));
    lblQtdResultado->setMinimumWidth(70);
    topo->addWidget(lblLocalizaPor);
    topo->addWidget(cmbLocalizaPor);
    topo->addSpacing(8);
    topo->addWidget(lblInformacao);
    topo->addWidget(EdtTextoLocaliza, 1);
    topo->addWidget(BtnLocaliza);
    topo->addSpacing(8);
    topo->addWidget(lblQtdResultado);
    btnCancelaLeitura = new QPushButton(QStringLiteral("Cancelar"), PNL);
    btnCancelaLeitura->setObjectName(QStringLiteral("btnCancelaLeitura"));
    btnCancelaLeitura->setAutoDefault(false);
    // The button is shown only while a long read runs; MostraLeitura toggles it.
    btnCancelaLeitura->hide();
    topo->addWidget(btnCancelaLeitura);
    lista->addWidget(PNL);

    dbg = new TGradeDados(tbsLista);
    dbg->setObjectName(QStringLiteral("dbg"));
    lista->addWidget(dbg, 1);

    pnlBaixo = new QWidget(tbsLista);
    pnlBaixo->setObjectName(QStringLiteral("pnlBaixo"));
    pnlBaixo->setFixedHeight(41);
    auto *baixo = new QHBoxLayout(pnlBaixo);
    baixo->setContentsMargins(4, 4, 4, 4);
    baixo->addStretch();
    btnOK = new QPushButton(IconeCadastro(TIcone::OK), QStringLiteral("OK"), pnlBaixo);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false);
    btnOK->setMinimumWidth(90);
    baixo->addWidget(btnOK);
    // The OK bar stays hidden until FormShow shows it for a window with Secundaria set.
    pnlBaixo->hide();
    lista->addWidget(pnlBaixo);

    // data tab: the register's controls
    tbsDados = new QWidget;
    tbsDados->setObjectName(QStringLiteral("tbsDados"));

    PGC->addTab(tbsLista, QStringLiteral("&Lista"));
    PGC->addTab(tbsDados, QStringLiteral("&Dados"));

    // Each tab change runs the matching show handler through protegido. When the data tab is
    // already current, MostraDados calls tbsDadosShow itself instead.
    connect(PGC, &QTabWidget::currentChanged, this, [this](int) {
        protegido([this] {
            if (PGC->currentWidget() == tbsDados)
                tbsDadosShow();
            else if (PGC->currentWidget() == tbsLista)
                tbsListaShow();
        });
    });
    connect(BtnLocaliza, &QPushButton::clicked, this, [this] { protegido([this] { btnLocalizaClick(); }); });
    connect(EdtTextoLocaliza, &QLineEdit::returnPressed, this, [this] { protegido([this] { btnLocalizaClick(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { protegido([this] { btnOKClick(); }); });
    connect(dbg, &TGradeDados::escolhido, this, [this] { protegido([this] { dbgDblClick(); }); });
    // Cancelling a read goes straight to the grid, without going through protegido.
    connect(btnCancelaLeitura, &QPushButton::clicked, dbg, &TGradeDados::cancelaLeitura);
    // Every change in the read state refreshes the count label and the Cancelar button.
    connect(dbg->modelo(), &TModeloGrade::leituraAlterada, this, [this] { MostraLeitura(); });
}

// While a long list is read its count grows in the label and "Cancelar"
// stops it; the count a search shows (MostraQtd) follows the rows to the end.
void TfrmCad_SP::MostraLeitura()
{
    // Example: while a read runs, the label shows "Qtd.: 500..." and the button is visible. When a
    // read ends with no count requested, the label is cleared, but only if it was counting this
    // read. After a search (m_qtdPedida set), the final count stays.
    const bool lendo = dbg->lendo();
    btnCancelaLeitura->setVisible(lendo);
    if (!lendo && !m_qtdPedida) {
        if (m_contandoLeitura)
            lblQtdResultado->clear();
        m_contandoLeitura = false;
        return;
    }
    m_contandoLeitura = lendo;
    lblQtdResultado->setText(TextoQtd());
}

QString TfrmCad_SP::TextoQtd() const
{
    // Example: 1200 rows read so far gives "Qtd.: 1200...". A read the user stopped gives "Qtd.:
    // 1200 (leitura interrompida)".
    QString texto = QStringLiteral("Qtd.: ") + QString::number(QtdLinhas());
    if (dbg->lendo())
        texto += QStringLiteral("...");
    else if (dbg->modelo()->interrompida())
        texto += QStringLiteral(" (leitura interrompida)");
    return texto;
}

void TfrmCad_SP::keyPressEvent(QKeyEvent *e)
{
    // Escape stops a running read first. Only when no read is running does it reach TfrmCad.
    if (e->key() == Qt::Key_Escape && dbg->lendo()) {
        dbg->cancelaLeitura();
        e->accept();
        return;
    }
    TfrmCad::keyPressEvent(e);
}

void TfrmCad_SP::InsereControle(QWidget *controle, const QString &rotulo, QWidget *pagina)
{
    // A page laid out by Controle holds a form (label beside control) no wider
    // than a comfortable line, at the top left of the page.
    QFormLayout *form = m_formularios.value(pagina);
    // A form is built only for a page that has no layout of its own. The first call builds it, and
    // m_formularios keeps it for later controls on the same page.
    if (!form && !pagina->layout()) {
        auto *caixa = new QVBoxLayout(pagina);
        caixa->setContentsMargins(12, 12, 12, 12);
        auto *corpo = new QWidget(pagina);
        corpo->setMaximumWidth(620);
        form = new QFormLayout(corpo);
        form->setContentsMargins(0, 0, 0, 0);
        form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        caixa->addWidget(corpo);
        caixa->addStretch();
        m_formularios.insert(pagina, form);
    }
    // A page with its own layout gets the control appended, and rotulo goes unused.
    if (form)
        form->addRow(rotulo, controle);
    else if (auto *caixa = qobject_cast<QBoxLayout *>(pagina->layout()))
        caixa->addWidget(controle);
    else
        pagina->layout()->addWidget(controle);
}

// ---------------------------------------------------------------------------
// helpers for registers

void TfrmCad_SP::DefineProcedimentos(const QString &tabela)
{
    // Example: "vltX" gives SPIvltX, SPUvltX and SPDvltX.
    DefineProcedimentos(QStringLiteral("SPI") + tabela, QStringLiteral("SPU") + tabela, QStringLiteral("SPD") + tabela);
}

void TfrmCad_SP::DefineProcedimentos(const QString &spi, const QString &spu, const QString &spd)
{
    // The table the update procedure writes, by the SPU + table rule.
    QString tabela = spu;
    // Example: "dbo.SPUvltX" loses its prefix and m_tabela becomes "vltX". A name that does not
    // start with SPU leaves m_tabela empty.
    if (tabela.startsWith(QStringLiteral("dbo."), Qt::CaseInsensitive))
        tabela.remove(0, 4);
    m_tabela = tabela.startsWith(QStringLiteral("SPU"), Qt::CaseInsensitive) ? tabela.mid(3) : QString();
    // New procedures drop any parameters declared on the earlier ones, so DefineChave and the
    // other declarations must come after this call.
    SPI = std::make_unique<TProcedimento>(spi);
    SPU = std::make_unique<TProcedimento>(spu);
    SPD = std::make_unique<TProcedimento>(spd);
}

void TfrmCad_SP::LocalizarPor(const QStringList &criterios)
{
    cmbLocalizaPor->clear();
    cmbLocalizaPor->addItems(criterios);
    // An empty list leaves no criterion selected, and then Criterio() returns -1.
    cmbLocalizaPor->setCurrentIndex(criterios.isEmpty() ? -1 : 0);
}

QString TfrmCad_SP::Top100() const
{
    // No limit text is given when Localizando() is true or there is no DM(). So only the list
    // opened outside a search is capped at 100 rows.
    return Localizando() || !DM() ? QString() : DM()->dialeto().top(100);
}

QString TfrmCad_SP::Limite100() const
{
    return Localizando() || !DM() ? QString() : DM()->dialeto().limite(100);
}

bool TfrmCad_SP::FiltraChave(bool PreencherCampos) const
{
    return Op == TOperacao::i || Op == TOperacao::u || PreencherCampos;
}

int TfrmCad_SP::Criterio() const
{
    return cmbLocalizaPor->currentIndex();
}

QString TfrmCad_SP::TextoContem() const
{
    return TDialeto::contem(EdtTextoLocaliza->text());
}

QVariant TfrmCad_SP::Campo(const QString &campo) const
{
    return dbg->valor(campo);
}

bool TfrmCad_SP::QryVazia() const
{
    return dbg->vazia();
}

int TfrmCad_SP::QtdLinhas() const
{
    return dbg->linhas();
}

void TfrmCad_SP::AdicionaColuna(const QString &campo, const QString &titulo, int largura,
                                TFormatoColunaDbGrid formato)
{
    TGeral::AdicionaColuna(campo, titulo, largura, dbg, formato);
}

// ---------------------------------------------------------------------------
// steps

void TfrmCad_SP::AbreQRY(bool PreencherCampos)
{
    // A fresh open forgets any requested count, so MostraLeitura does not keep up the count of an
    // earlier search.
    m_qtdPedida = false;
    QRY.limpa();
    MontaQry(PreencherCampos);
    // MontaQry may leave the query text empty. Then the grid is cleared and no query runs.
    if (QRY.texto().trimmed().isEmpty()) {
        dbg->limpa();
        return;
    }
    QRY.abre();
    dbg->carrega(QRY); // takes the result: a long one goes on being read
    MostraLeitura();
}

void TfrmCad_SP::MostraColunas()
{
    // SetVisible runs between iniciaColunas and terminaColunas. The catch makes sure
    // terminaColunas still runs when SetVisible throws, before the error goes on.
    dbg->iniciaColunas();
    try {
        SetVisible();
    } catch (...) {
        dbg->terminaColunas();
        throw;
    }
    dbg->terminaColunas();
}

void TfrmCad_SP::MostraQtd()
{
    // Setting m_qtdPedida keeps the count in the label, and MostraLeitura goes on updating it
    // while rows still come in.
    m_qtdPedida = true;
    lblQtdResultado->setText(TextoQtd());
}

void TfrmCad_SP::HabilitaDados(bool sim)
{
    tbsDados->setEnabled(sim);
}

void TfrmCad_SP::MostraDados()
{
    // When the data tab is already current, no currentChanged signal fires, so tbsDadosShow is
    // called directly. Otherwise switching tabs runs it through the signal.
    if (PGC->currentWidget() == tbsDados)
        tbsDadosShow();
    else
        PGC->setCurrentWidget(tbsDados);
}

void TfrmCad_SP::FormShow()
{
    TfrmCad::FormShow();
    // The permissions are applied after TfrmCad::FormShow has set the browse buttons, so the
    // buttons they disable can be told apart and recorded. Operacao(b) below then applies those
    // blocks.
    AplicaPermissoes();
    PGC->setCurrentWidget(tbsLista);
    cmbLocalizaPor->setCurrentIndex(cmbLocalizaPor->count() > 0 ? 0 : -1);
    SelecionaPrimeiraPagina();
    m_listasPendentes = true; // filled when the data tab is first shown
    DeclaraParametros();
    Operacao(TOperacao::b);
    AbreQRY(false);
    // The first load leaves the label empty. A read still running fills it again on its next
    // change.
    lblQtdResultado->clear();
    MostraColunas();
    pnlBaixo->setVisible(Secundaria);
    EdtTextoLocaliza->setFocus();
}

void TfrmCad_SP::btnLocalizaClick()
{
    // An empty search text is refused, and the list is left as it is.
    if (EdtTextoLocaliza->text().isEmpty()) {
        Sessao().MSG_OK(QStringLiteral("Informe o que se desejar Pesquisar."));
        return;
    }
    // Op is l only while the query is built and opened, so the query building can tell a search
    // apart. It returns to b on success and when an exception is thrown.
    Op = TOperacao::l;
    try {
        AbreQRY(false);
    } catch (...) {
        Op = TOperacao::b;
        throw;
    }
    MostraQtd();
    Op = TOperacao::b;
    MostraColunas();
}

void TfrmCad_SP::tbsListaShow()
{
    dbg->setFocus();
}

void TfrmCad_SP::PreparaListas()
{
    // RetornaDados runs once per FormShow, the first time the data tab is shown. The flag is
    // cleared first and set back on failure, so a failed load is tried again the next time the tab
    // is shown.
    if (!m_listasPendentes)
        return;
    m_listasPendentes = false;
    try {
        RetornaDados();
    } catch (...) {
        m_listasPendentes = true;
        throw;
    }
}

void TfrmCad_SP::tbsDadosShow()
{
    PreparaListas();
    // Insert clears the controls. Change fills them from the current row and enables them. Any
    // other mode fills them read-only, and only enabled controls get the focus.
    if (Op == TOperacao::i) {
        HabilitaDados(true);
        Limpa();
    } else if (Op == TOperacao::u) {
        HabilitaDados(true);
        SetFields();
    } else {
        HabilitaDados(false);
        SetFields();
    }
    if (tbsDados->isEnabled())
        Foco();
}

void TfrmCad_SP::dbgDblClick()
{
    // A double click on an empty grid does nothing. In a secondary window it chooses the row;
    // otherwise it opens the data tab.
    if (QryVazia())
        return;
    if (Secundaria)
        btnOKClick();
    else
        PGC->setCurrentWidget(tbsDados);
}

void TfrmCad_SP::tbtIncluiClick()
{
    TfrmCad::tbtIncluiClick();
    // The base handler's permission check sets NaoInclui. On a refusal the mode was not changed,
    // and the data tab is not opened.
    if (NaoInclui)
        return;
    MostraDados();
}

bool TfrmCad_SP::PodeAlterar()
{
    // The base handler checks the permission and sets mode u. Each refusal below puts the form
    // back to b.
    TfrmCad::tbtAlteraClick();
    if (NaoAltera)
        return false;
    if (QryVazia()) { // nothing listed: no record to change
        Operacao(TOperacao::b);
        return false;
    }
    // A row that another user deleted ends the change. A row that another user changed is
    // reloaded, kept again as the new reference and then edited.
    switch (GuardaLinhaLida()) {
    case Conflito::Nenhum:
        break;
    case Conflito::Excluido:
        Operacao(TOperacao::b);
        Sessao().MSG_OK(QStringLiteral("Este registro foi excluído por outro usuário."), true);
        return false;
    case Conflito::Alterado:
        // Edit what is stored now, not the older reading of the list.
        RecarregaRegistro();
        GuardaLinhaLida();
        Sessao().MSG_OK(QStringLiteral("Este registro foi alterado por outro usuário. Os dados atuais foram carregados."));
        break;
    }
    return true;
}

bool TfrmCad_SP::ChaveDoRegistro(LinhaTabela::Chave &chave)
{
    // The row key is built from SPD's parameters. Outputs are cleared, SetDelete fills the inputs,
    // and every non-output parameter other than Retorno becomes a key column.
    chave.clear();
    if (!SPD || TabelaDoRegistro().isEmpty())
        return false;
    limpaSaidas(*SPD);
    SetDelete();
    for (const auto &par : SPD->parametros())
        if (par.direcao != TProcedimento::Saida && par.nome.compare(QStringLiteral("Retorno"), Qt::CaseInsensitive) != 0)
            chave.append({par.nome, par.valor});
    // Returns false when SPD has no such parameter, and then GuardaLinhaLida keeps no row.
    return !chave.isEmpty();
}

QStringList TfrmCad_SP::ColunasComparadas() const
{
    return SPU ? LinhaTabela::ColunasGravadas(*SPU) : QStringList();
}

TfrmCad_SP::Conflito TfrmCad_SP::GuardaLinhaLida()
{
    // Any row kept earlier is dropped first, so an empty grid or a row with no key leaves nothing
    // for ConfereLinhaLida to check.
    m_linhaLida.esquece();
    if (QryVazia())
        return Conflito::Nenhum;
    SetFields(); // ChaveID of the grid's current row
    LinhaTabela::Chave chave;
    if (!ChaveDoRegistro(chave))
        return Conflito::Nenhum;
    // A false result from guarda is taken to mean that the row is no longer in the table.
    if (!m_linhaLida.guarda(TabelaDoRegistro(), chave))
        return Conflito::Excluido;
    // The grid may hold an older reading than the database: what the user
    // sees must be what is stored before he changes or deletes it.
    const QVariantMap linha = m_linhaLida.linha();
    QVariantMap visto;
    // Grid column names are lower-cased to match the lookups into linha below.
    for (const QString &c : dbg->modelo()->campos())
        visto.insert(c.toLower(), Campo(c));
    // The first real difference returns Alterado. Example: a column that is null in the table and
    // shows as "" in the grid is skipped, but "A" against "B" returns at once.
    for (const QString &c : LinhaTabela::diferencas(linha, visto, ColunasComparadas())) {
        const QVariant v = visto.value(c.toLower());
        // A list may show a null as an empty text; that is no change.
        if (v.toString().isEmpty() && linha.value(c.toLower()).toString().isEmpty())
            continue;
        return Conflito::Alterado;
    }
    return Conflito::Nenhum;
}

void TfrmCad_SP::ConfereLinhaLida()
{
    // Both callers run this inside the write's transaction, just before the procedure executes.
    m_linhaLida.confere(ColunasComparadas());
}

void TfrmCad_SP::RecarregaRegistro()
{
    // Reloads the list with PreencherCampos set, then the count and the visible columns.
    AbreQRY(true);
    MostraQtd();
    SetVisible();
}

void TfrmCad_SP::AvisaConflito(const ErroConflito &conflito, const QString &acao)
{
    // When the shared notice returns false, nothing more happens. Otherwise the kept row is
    // dropped, the form returns to browsing with its data disabled, and the record is reloaded and
    // shown.
    if (!::AvisaConflito(conflito, acao))
        return;
    m_linhaLida.esquece();
    Operacao(TOperacao::b);
    HabilitaDados(false);
    RecarregaRegistro();
    MostraDados();
}

void TfrmCad_SP::tbtAlteraClick()
{
    if (PodeAlterar())
        MostraDados();
}

void TfrmCad_SP::tbtCancelaClick()
{
    // The kept row is dropped, so the next change or delete reads the stored row again.
    m_linhaLida.esquece();
    TfrmCad::tbtCancelaClick();
    HabilitaDados(false);
}

void TfrmCad_SP::limpaSaidas(TProcedimento &p)
{
    // Values handed back by the previous call must not go in again.
    for (const auto &par : p.parametros())
        if (par.direcao != TProcedimento::Entrada)
            p.defineValor(par.nome, QVariant());
}

TProcedimento &TfrmCad_SP::procedimento(const std::unique_ptr<TProcedimento> &p, const char *qual)
{
    // The error is thrown when the register never defined this procedure. tbtGravaClick catches it
    // and shows its message.
    if (!p)
        throw ErroVelto(QStringLiteral("O procedimento %1 desta janela não foi definido.").arg(QLatin1String(qual)));
    return *p;
}

bool TfrmCad_SP::GravaRegistro()
{
    // A return value of -1 counts as a refusal: textoRejeicao gives the message and false comes
    // back. SetKey runs only after an insert succeeds, so ChaveID takes the new key only then.
    if (Op == TOperacao::i) {
        TProcedimento &sp = procedimento(SPI, "SPI");
        limpaSaidas(sp);
        SetInsert();
        sp.executa();
        if (sp.retorno() == -1) {
            Sessao().MSG_OK(sp.textoRejeicao(QStringLiteral("Tentativa de Inserir falhou!")), true);
            return false;
        }
        SetKey();
    } else if (Op == TOperacao::u) {
        TProcedimento &sp = procedimento(SPU, "SPU");
        limpaSaidas(sp);
        SetUpdate();
        sp.executa();
        if (sp.retorno() == -1) {
            Sessao().MSG_OK(sp.textoRejeicao(QStringLiteral("Tentativa de Alterar falhou!")), true);
            return false;
        }
    }
    // Modes other than i and u write nothing here and return true.
    return true;
}

void TfrmCad_SP::tbtGravaClick()
{
    // The register's procedure and every follow-up write of the same save
    // form one transaction: a failure anywhere leaves nothing written, the
    // record being edited as the user typed it and the mode as it was, so a
    // second "Grava" stores the record exactly once.
    const int chaveAntes = ChaveID;
    bool gravou = false;
    try {
        TTransacao transacao;
        // Only a change checks the stored row again; an insert has no row to compare.
        if (Op == TOperacao::u)
            ConfereLinhaLida();
        // A refused write keeps the record being edited, so the user can
        // correct it or cancel; nothing was saved, so the list stays as it is.
        if (GravaRegistro()) {
            GravaComplementos();
            transacao.confirma();
            gravou = true;
        }
    } catch (const ErroConflito &c) {
        ChaveID = chaveAntes;
        AvisaConflito(c, QStringLiteral("gravado"));
        return;
    } catch (const ErroVelto &e) {
        ChaveID = chaveAntes;
        Sessao().MSG_OK(QStringLiteral("Aconteceu um erro ao tentar gravar: ") + QStringLiteral("\n\n") + e.mensagem(),
                        true);
        return;
    }
    // A refused procedure returns without an exception. The key is restored and the form stays in
    // its edit mode.
    if (!gravou) {
        ChaveID = chaveAntes;
        return;
    }
    // The kept row is dropped, since the record now holds what was just saved.
    m_linhaLida.esquece();
    AposGravar();
}

void TfrmCad_SP::ExecutaComplemento(TProcedimento &sp)
{
    sp.executaGravacao();
}

void TfrmCad_SP::tbtExcluiClick()
{
    TfrmCad::tbtExcluiClick();
    if (NaoExclui)
        return;
    if (QryVazia()) { // nothing listed: no record to delete
        Operacao(TOperacao::b);
        return;
    }
    // The data tab is shown before the check, so the user sees the record he is asked to delete.
    MostraDados();
    switch (GuardaLinhaLida()) {
    case Conflito::Nenhum:
        break;
    case Conflito::Excluido:
        Sessao().MSG_OK(QStringLiteral("Este registro foi excluído por outro usuário."), true);
        AposExcluir();
        return;
    case Conflito::Alterado:
        // Let the user see what he would delete.
        RecarregaRegistro();
        MostraDados();
        GuardaLinhaLida();
        Sessao().MSG_OK(QStringLiteral("Este registro foi alterado por outro usuário. Os dados atuais foram carregados."));
        break;
    }
    if (Sessao().MSG_SIM_NAO(QStringLiteral("Deseja realmente excluir este cadastro?")) == IServicos::mrYes) {
        try {
            TProcedimento &sp = procedimento(SPD, "SPD");
            QString recusa;
            {
                // The transaction belongs to this block and ends before any message box. It is
                // confirmed only when SPD did not return -1 and the follow-up deletes raised
                // nothing.
                TTransacao transacao;
                ConfereLinhaLida();
                limpaSaidas(sp);
                SetDelete();
                sp.executa();
                if (sp.retorno() != -1) {
                    // A conflict goes on to the outer handler. Any other ErroVelto from the
                    // follow-ups becomes the refusal text and leaves the transaction unconfirmed.
                    try {
                        ExcluiComplementos();
                    } catch (const ErroConflito &) {
                        throw;
                    } catch (const ErroVelto &e) {
                        recusa = e.mensagem();
                    }
                    if (recusa.isEmpty())
                        transacao.confirma();
                }
            }
            if (!recusa.isEmpty()) {
                Sessao().MSG_OK(QStringLiteral("Tentativa de Excluir falhou!\n\n") + recusa, true);
            } else if (sp.retorno() == -1) {
                Sessao().MSG_OK(sp.textoRejeicao(QStringLiteral("Tentativa de Excluir falhou!")), true);
            } else {
                // After a successful delete, the list is reloaded and counted again.
                AbreQRY(true);
                MostraQtd();
                MostraColunas();
            }
        } catch (const ErroConflito &c) {
            m_linhaLida.esquece();
            Operacao(TOperacao::b);
            AvisaConflito(c, QStringLiteral("excluído"));
            return;
        } catch (...) {
            // Any other error cancels the edit state before it goes on.
            tbtCancelaClick();
            throw; // to the program's error box
        }
    }
    // A declined confirmation and a finished attempt both end here, in browse mode on the list tab
    // with the data disabled.
    m_linhaLida.esquece();
    AposExcluir();
}

void TfrmCad_SP::AposGravar()
{
    AbreQRY(true); // the list shows the saved record
    MostraQtd();
    MostraColunas();
    // Op is set to b directly, and the base save handler then sets the browse buttons (s), which
    // leaves Op at b.
    Op = TOperacao::b;
    HabilitaDados(false);
    TfrmCad::tbtGravaClick(); // browse button state
    // A window with Secundaria set closes with the saved record chosen.
    if (Secundaria)
        btnOKClick();
}

void TfrmCad_SP::AposExcluir()
{
    Operacao(TOperacao::b);
    PGC->setCurrentWidget(tbsLista);
    HabilitaDados(false);
}

void TfrmCad_SP::btnOKClick()
{
    if (QryVazia()) // nothing to choose
        return;
    // SetFields sets ChaveID from the current row. The key is then put into the session's Coringa
    // as decimal text (42 becomes "42"), and the window closes with Accepted.
    SetFields();
    Sessao().Coringa = QString::number(ChaveID);
    fechaJanela(QDialog::Accepted);
}
