// The pages of the sprint register: controls and layout.
#include "sprints/cadsprint.h"
#include "sprints/exportasprint.h"

#include "ui/dataedit.h"
#include "ui/fabrica.h"
#include "ui/simples.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <iterator>

namespace {

// Paints a protocol row: the responsible's colour behind it while the colour
// box is on, the text in the colour of its production status.
class TDelegateProtocolo : public QStyledItemDelegate {
public:
    // Keeps the form only to read its colour checkbox and row colour while painting, so it does
    // not own it. The parent must be the tree widget itself, because initStyleOption casts
    // parent() to find the row's item.
    TDelegateProtocolo(const TfrmCadSprint *form, QObject *pai) : QStyledItemDelegate(pai), m_form(form) {}

protected:
    // Runs for every cell painted. It starts from the default option, maps the model row to the
    // list's top-level item, and asks the form for that row's record. A row with no record keeps
    // the default look. The background is set only while chbResponsavelCor is checked, and the
    // text colour only when CorDoTexto returns a colour.
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &indice) const override
    {
        QStyledItemDelegate::initStyleOption(o, indice);
        // If the parent is not a QTreeWidget, the cast yields null, item stays null and no row
        // gets custom colours.
        const auto *lista = qobject_cast<const QTreeWidget *>(parent());
        const QTreeWidgetItem *item = lista ? lista->topLevelItem(indice.row()) : nullptr;
        const TproProtocoloSprint *r = TfrmCadSprint::Registro(item);
        if (!r)
            return;
        // The checkbox is read at paint time. Its toggled signal triggers a viewport repaint, so
        // switching it recolours the rows without rebuilding them.
        if (m_form->chbResponsavelCor->isChecked())
            o->backgroundBrush = m_form->CorDaLinha(*r);
        // When CorDoTexto has no colour for this status, the palette's text colour is left as the
        // style set it.
        if (const auto cor = TfrmCadSprint::CorDoTexto(r->idStatusProducao))
            o->palette.setColor(QPalette::Text, *cor);
    }

private:
    const TfrmCadSprint *m_form;
};

} // namespace

// Fills the first tab, which already exists, by renaming it. Each control is created through
// Controle with its caption and object name.
void TfrmCadSprint::montaPaginaSprint()
{
    pgcDados->setTabText(0, QStringLiteral("Sprint"));
    edtDtInicio = Controle<TDataEdit>(QStringLiteral("Data de Início"), QStringLiteral("edtDtInicio"));
    edtDtFim = Controle<TDataEdit>(QStringLiteral("Data de Fim"), QStringLiteral("edtDtFim"));
    edtDsSprint = Controle<QLineEdit>(QStringLiteral("Descrição (opcional)"), QStringLiteral("edtDsSprint"));
    edtDsSprint->setMaxLength(100);
    cmbProductOwner = Controle<QComboBox>(QStringLiteral("Product Owner"), QStringLiteral("cmbProductOwner"));
    cmbDepartamento = Controle<QComboBox>(QStringLiteral("Departamento (unidade/filial do Kadro)"),
                                          QStringLiteral("cmbDepartamento"));
    // Both combos show up to 20 entries before scrolling and are sized for 36 characters, so a
    // long name does not widen the layout.
    for (QComboBox *c : {cmbProductOwner, cmbDepartamento}) {
        c->setMaxVisibleItems(20);
        c->setMinimumContentsLength(36);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    // An empty caption is passed because the checkbox shows its own text, set just below.
    chbFlAtivo = Controle<QCheckBox>({}, QStringLiteral("chbFlAtivo"));
    chbFlAtivo->setText(QStringLiteral("Ativo"));
}

// Builds the Protocols tab from top to bottom: title, button bar, filter combos, protocol list,
// colour checkbox and context menu. Only after every widget exists are the signals wired, because
// the connections need their sources to exist.
void TfrmCadSprint::montaPaginaProtocolos()
{
    tbsProtocolos = AdicionaPagina(QStringLiteral("tbsProtocolos"), QStringLiteral("Protocolos"));
    QWidget *p = tbsProtocolos;
    auto *raiz = new QVBoxLayout(p);

    auto *titulo = new QLabel(QStringLiteral("Protocolos do Sprint"), p);
    {
        QFont f = titulo->font();
        f.setBold(true);
        // Makes the title 20% larger than its default font, so 10 pt becomes 12 pt.
        f.setPointSizeF(f.pointSizeF() * 1.2);
        titulo->setFont(f);
    }
    raiz->addWidget(titulo);

    auto *barra = new QHBoxLayout;
    btnAdicionarProtocolo = Botao(QStringLiteral("Adicionar"), QStringLiteral("btnAdicionarProtocolo"), p);
    btnAlterarProtocolo = Botao(QStringLiteral("Alterar"), QStringLiteral("btnAlterarProtocolo"), p);
    btnRemoverProtocolo = Botao(QStringLiteral("Remover"), QStringLiteral("btnRemoverProtocolo"), p);
    // The priority buttons carry no text, only the current style's arrow icon and a tooltip.
    btnAcima = Botao(QString(), QStringLiteral("btnAcima"), p);
    btnAcima->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    btnAcima->setToolTip(QStringLiteral("Subir a prioridade"));
    btnAbaixo = Botao(QString(), QStringLiteral("btnAbaixo"), p);
    btnAbaixo->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    btnAbaixo->setToolTip(QStringLiteral("Descer a prioridade"));
    btnImportarDoAnterior = Botao(QStringLiteral("Importar do Anterior"), QStringLiteral("btnImportarDoAnterior"), p);
    btnEnviarParaExcel = Botao(QStringLiteral("Enviar p/ Excel"), QStringLiteral("btnEnviarParaExcel"), p);
    // Only Add, Remove and Import are tied to operation codes. Alter, the arrows and the export
    // button get none here.
    DefineOperacao(btnAdicionarProtocolo, cdAdicionarProtocolo);
    DefineOperacao(btnRemoverProtocolo, cdRemoverProtocolo);
    DefineOperacao(btnImportarDoAnterior, cdImportar);
    barra->addWidget(btnAdicionarProtocolo);
    barra->addWidget(btnAlterarProtocolo);
    barra->addWidget(btnRemoverProtocolo);
    barra->addSpacing(12);
    barra->addWidget(new QLabel(QStringLiteral("Prioridade"), p));
    barra->addWidget(btnAcima);
    barra->addWidget(btnAbaixo);
    barra->addSpacing(12);
    barra->addWidget(btnImportarDoAnterior);
    barra->addWidget(btnEnviarParaExcel);
    barra->addStretch();
    raiz->addLayout(barra);

    auto *filtros = new QHBoxLayout;
    cmbFiltroDepartamento = new QComboBox(p);
    cmbFiltroDepartamento->setObjectName(QStringLiteral("cmbFiltroDepartamento"));
    cmbFiltroResponsavel = new QComboBox(p);
    cmbFiltroResponsavel->setObjectName(QStringLiteral("cmbFiltroResponsavel"));
    for (QComboBox *c : {cmbFiltroDepartamento, cmbFiltroResponsavel}) {
        c->setMaxVisibleItems(20);
        c->setMinimumContentsLength(30);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    filtros->addWidget(Rotulo(QStringLiteral("Departamento"), cmbFiltroDepartamento, p));
    filtros->addWidget(cmbFiltroDepartamento);
    filtros->addSpacing(12);
    filtros->addWidget(Rotulo(QStringLiteral("Responsável:"), cmbFiltroResponsavel, p));
    filtros->addWidget(cmbFiltroResponsavel);
    filtros->addStretch();
    raiz->addLayout(filtros);

    lsvProtocolos = new QTreeWidget(p);
    lsvProtocolos->setObjectName(QStringLiteral("lsvProtocolos"));
    lsvProtocolos->setRootIsDecorated(false);
    lsvProtocolos->setUniformRowHeights(true);
    lsvProtocolos->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvProtocolos->setSelectionMode(QAbstractItemView::SingleSelection);
    lsvProtocolos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvProtocolos->setContextMenuPolicy(Qt::CustomContextMenu);
    // One entry per column, in column order. The width is in pixels, and direita right-aligns only
    // the header text set below.
    struct Coluna {
        const char *titulo;
        int largura;
        bool direita;
    };
    const Coluna colunas[] = {{"Nº Protocolo", 90, false},
                              {"Solicitante", 200, false},
                              {"Assunto", 200, false},
                              {"Título", 250, false},
                              {"Responsável", 200, false},
                              {"Prioridade", 70, true},
                              {"Status da Produção", 120, false},
                              {"Progresso", 70, true},
                              {"Dt. Previsão", 80, false},
                              {"Dt. Entrega", 80, false},
                              {"Status da Solicitação", 120, false},
                              {"Observações", 400, false},
                              {"Filial", 200, false},
                              {"Empresa", 150, false},
                              {"Usuário que inseriu o protocolo no Sprint", 200, false}};
    QStringList titulos;
    // The titles hold accented characters, so the narrow literals are decoded as UTF-8.
    for (const Coluna &c : colunas)
        titulos << QString::fromUtf8(c.titulo);
    lsvProtocolos->setHeaderLabels(titulos);
    // std::size counts the entries of the table, so adding a column needs only one new entry.
    for (int i = 0; i < int(std::size(colunas)); ++i) {
        lsvProtocolos->setColumnWidth(i, colunas[i].largura);
        if (colunas[i].direita)
            lsvProtocolos->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Header clicks are wired below to ordena with the clicked column.
    lsvProtocolos->header()->setSectionsClickable(true);
    // Without a stretched last column, Observações keeps its 400 pixels and a wide table scrolls
    // sideways.
    lsvProtocolos->header()->setStretchLastSection(false);
    // Parenting the delegate to lsvProtocolos lets the tree own it and gives initStyleOption the
    // tree it casts parent() to.
    lsvProtocolos->setItemDelegate(new TDelegateProtocolo(this, lsvProtocolos));
    // Events of the list reach the form's eventFilter before the list handles them.
    lsvProtocolos->installEventFilter(this);
    // Stretch factor 1 gives the list all the height left over by the other rows.
    raiz->addWidget(lsvProtocolos, 1);

    chbResponsavelCor = new QCheckBox(QStringLiteral("Exibir os protocolos de cada Responsável em uma cor"), p);
    chbResponsavelCor->setObjectName(QStringLiteral("chbResponsavelCor"));
    chbResponsavelCor->setChecked(true);
    raiz->addWidget(chbResponsavelCor);

    // The menu belongs to the form and is opened at the click point by the
    // customContextMenuRequested handler below.
    mnuProtocolos = new QMenu(this);
    mnuProtocolos->setObjectName(QStringLiteral("mnuProtocolos"));
    actAlterarProtocolo = mnuProtocolos->addAction(QStringLiteral("Alterar Protocolo"));
    actAlterarProtocolo->setObjectName(QStringLiteral("actAlterarProtocolo"));
    actRemoverProtocolo = mnuProtocolos->addAction(QStringLiteral("Remover Protocolo"));
    actRemoverProtocolo->setObjectName(QStringLiteral("actRemoverProtocolo"));
    // The menu's Remove shares the Remove button's operation code.
    DefineOperacao(actRemoverProtocolo, cdRemoverProtocolo);

    // Each handler is copied into a lambda that runs it through protegido instead of calling it
    // directly. sinal is the signal's member pointer.
    auto liga = [this](auto *origem, auto sinal, std::function<void()> acao) {
        connect(origem, sinal, this, [this, acao] { protegido(acao); });
    };
    liga(btnAdicionarProtocolo, &QPushButton::clicked, [this] { AdicionarProtocolos(); });
    liga(btnAlterarProtocolo, &QPushButton::clicked, [this] { AlterarProtocolo(); });
    liga(btnRemoverProtocolo, &QPushButton::clicked, [this] { RemoverProtocolo(); });
    liga(btnAcima, &QPushButton::clicked, [this] { MovePrioridade(true); });
    liga(btnAbaixo, &QPushButton::clicked, [this] { MovePrioridade(false); });
    liga(btnImportarDoAnterior, &QPushButton::clicked, [this] { ImportarDoAnterior(); });
    liga(btnEnviarParaExcel, &QPushButton::clicked, [this] { ExportaSprint::Exporta(*this); });
    liga(actAlterarProtocolo, &QAction::triggered, [this] { AlterarProtocolo(); });
    liga(actRemoverProtocolo, &QAction::triggered, [this] { RemoverProtocolo(); });
    // The double-clicked item and column are ignored; AlterarProtocolo works from the list itself.
    liga(lsvProtocolos, &QTreeWidget::itemDoubleClicked, [this] { AlterarProtocolo(); });
    // The filters are refilled with their signals blocked (FiltrosSprint).
    liga(cmbFiltroDepartamento, &QComboBox::currentIndexChanged, [this] {
        // The responsible filter is refilled before the protocols, so MontaProtocolos reads the
        // responsible choice that belongs to the new department.
        MontaFiltroResponsavel();
        MontaProtocolos();
    });
    liga(cmbFiltroResponsavel, &QComboBox::currentIndexChanged, [this] { MontaProtocolos(); });
    // Connected directly rather than through liga, since it only repaints. qOverload picks the
    // argument-free update.
    connect(chbResponsavelCor, &QCheckBox::toggled, lsvProtocolos->viewport(), qOverload<>(&QWidget::update));
    connect(lsvProtocolos->header(), &QHeaderView::sectionClicked, this, [this](int c) { ordena(c); });
    connect(lsvProtocolos, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // For a scroll area the requested position is relative to the viewport, so it is mapped to
        // global coordinates through the viewport.
        mnuProtocolos->popup(lsvProtocolos->viewport()->mapToGlobal(pos));
    });
}
