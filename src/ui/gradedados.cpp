#include "ui/gradedados.h"

#include "data/consulta.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QSortFilterProxyModel>
#include <QSqlRecord>

// ---------------------------------------------------------------------------
// TModeloGrade

void TModeloGrade::carrega(TConsulta &consulta)
{
    QStringList campos;
    QVector<QVariantList> linhas;
    const QSqlRecord rec = consulta.registro();
    for (int i = 0; i < rec.count(); ++i)
        campos << rec.fieldName(i);
    while (consulta.proximo()) {
        QVariantList linha;
        linha.reserve(campos.size());
        for (int i = 0; i < campos.size(); ++i)
            linha << consulta.valor(i);
        linhas << linha;
    }
    beginResetModel();
    // The same fields as before: the columns chosen for them stay until the
    // window chooses again (a window reopening its list chooses the same
    // ones, which then costs nothing); otherwise every field shows.
    if (campos == m_campos && !m_colunas.isEmpty()) {
        m_confirmadas = 0;
    } else {
        m_colunas.clear();
        m_confirmadas = -1;
    }
    m_campos = campos;
    m_linhas = linhas;
    endResetModel();
}

void TModeloGrade::confirmaColunas()
{
    // Columns kept from the previous result that the window did not choose again.
    if (m_confirmadas < 0)
        return;
    if (m_confirmadas < m_colunas.size()) {
        beginResetModel();
        m_colunas.resize(m_confirmadas);
        endResetModel();
    }
    m_confirmadas = -1;
}

void TModeloGrade::limpa()
{
    beginResetModel();
    m_campos.clear();
    m_linhas.clear();
    m_colunas.clear();
    m_confirmadas = -1;
    endResetModel();
}

void TModeloGrade::limpaColunas()
{
    beginResetModel();
    m_colunas.clear();
    m_confirmadas = -1;
    endResetModel();
}

bool TModeloGrade::adicionaColuna(const QString &campo, const QString &titulo, int largura,
                                  TFormatoColunaDbGrid formato)
{
    const int i = indiceCampo(campo);
    if (i < 0)
        return false;
    if (m_confirmadas >= 0) {
        if (m_confirmadas < m_colunas.size()) {
            const Coluna &c = m_colunas.at(m_confirmadas);
            if (c.campo == i && c.titulo == titulo && c.largura == largura && c.formato == formato) {
                ++m_confirmadas; // chosen again as it is
                return true;
            }
        }
        // A different choice: the kept columns after this point go.
        m_colunas.resize(m_confirmadas);
        m_confirmadas = -1;
    }
    beginResetModel();
    m_colunas.append({i, titulo, largura, formato});
    endResetModel();
    return true;
}

int TModeloGrade::indiceCampo(const QString &campo) const
{
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos.at(i).compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TModeloGrade::rowCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : int(m_linhas.size());
}

int TModeloGrade::columnCount(const QModelIndex &pai) const
{
    if (pai.isValid())
        return 0;
    return m_colunas.isEmpty() ? int(m_campos.size()) : int(m_colunas.size());
}

TModeloGrade::Coluna TModeloGrade::coluna(int c) const
{
    if (!m_colunas.isEmpty())
        return m_colunas.at(c);
    return {c, m_campos.at(c), -1, TSemFormato};
}

int TModeloGrade::larguraColuna(int c) const
{
    return c >= 0 && c < columnCount() ? coluna(c).largura : -1;
}

QVariant TModeloGrade::valor(int linha, const QString &campo) const
{
    const int i = indiceCampo(campo);
    if (linha < 0 || linha >= m_linhas.size() || i < 0)
        return {};
    return m_linhas.at(linha).at(i);
}

QString TModeloGrade::formata(const QVariant &valor, TFormatoColunaDbGrid formato)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const int tipo = valor.typeId();
    switch (formato) {
    case TFloatColumn:
        return br.toString(valor.toDouble(), 'f', 2);
    case TDateColumn:
        return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    case TDateTimeColumn:
        return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    case TTimeColumn:
        return (tipo == QMetaType::QTime ? valor.toTime() : valor.toDateTime().time()).toString(QStringLiteral("HH:mm"));
    case TBooleanColumn:
        return valor.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    case TSemFormato:
        break;
    }
    if (tipo == QMetaType::QDateTime) {
        const QDateTime d = valor.toDateTime();
        return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy"))
                                       : d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    if (tipo == QMetaType::Double || tipo == QMetaType::Float)
        return br.toString(valor.toDouble(), 'g', 15);
    return valor.toString();
}

QVariant TModeloGrade::data(const QModelIndex &indice, int papel) const
{
    if (!indice.isValid() || indice.row() >= m_linhas.size() || indice.column() >= columnCount())
        return {};
    const Coluna c = coluna(indice.column());
    const QVariant &v = m_linhas.at(indice.row()).at(c.campo);
    switch (papel) {
    case Qt::DisplayRole:
        return formata(v, c.formato);
    case PapelValor:
        return v;
    case Qt::TextAlignmentRole: {
        const int t = v.typeId();
        const bool numero = c.formato == TFloatColumn || t == QMetaType::Int || t == QMetaType::LongLong
            || t == QMetaType::Double;
        return int((numero && c.formato != TBooleanColumn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant TModeloGrade::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao == Qt::Vertical && papel == Qt::DisplayRole)
        return QString(); // the row header only marks the current row
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole || secao < 0 || secao >= columnCount())
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    return coluna(secao).titulo;
}

// ---------------------------------------------------------------------------
// TGradeDados

namespace {
// The headers of the grid. Qt measures every title again (fonts, style) each
// time the rows or columns change, only to learn the column header's height
// and the row header's width; titles here are single lines in the header's
// font (the row header shows none), so the size is measured once.
class TCabecalhoGrade : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

    QSize sizeHint() const override
    {
        if (!m_altura.isValid()) {
            QStyleOptionHeader opcao;
            initStyleOption(&opcao);
            opcao.text = orientation() == Qt::Horizontal ? QStringLiteral("Wg") : QString();
            opcao.fontMetrics = fontMetrics();
            m_altura = style()->sizeFromContents(QStyle::CT_HeaderSection, &opcao,
                                                 QSize(0, fontMetrics().height()), this);
        }
        return orientation() == Qt::Horizontal ? QSize(defaultSectionSize(), m_altura.height())
                                               : QSize(m_altura.width(), defaultSectionSize());
    }

protected:
    void changeEvent(QEvent *e) override
    {
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
            m_altura = QSize();
        QHeaderView::changeEvent(e);
    }

private:
    mutable QSize m_altura;
};
} // namespace

namespace {
// Sorts by the raw values; null first, numbers as numbers, text without case.
class TOrdemGrade : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex &a, const QModelIndex &b) const override
    {
        const QVariant va = a.data(TModeloGrade::PapelValor);
        const QVariant vb = b.data(TModeloGrade::PapelValor);
        if (va.isNull() || vb.isNull())
            return va.isNull() && !vb.isNull();
        const auto ordem = QVariant::compare(va, vb);
        if (ordem != QPartialOrdering::Unordered && va.typeId() != QMetaType::QString)
            return ordem == QPartialOrdering::Less;
        return QString::localeAwareCompare(va.toString().toUpper(), vb.toString().toUpper()) < 0;
    }
};
} // namespace

TGradeDados::TGradeDados(QWidget *pai) : QTableView(pai), m_modelo(new TModeloGrade(this)), m_ordem(new TOrdemGrade(this))
{
    for (auto orientacao : {Qt::Horizontal, Qt::Vertical}) {
        auto *cabecalho = new TCabecalhoGrade(orientacao, this);
        cabecalho->setSectionsClickable(true); // as the table's own headers
        cabecalho->setHighlightSections(true);
        if (orientacao == Qt::Horizontal)
            setHorizontalHeader(cabecalho);
        else
            setVerticalHeader(cabecalho);
    }
    m_ordem->setSourceModel(m_modelo);
    m_ordem->setSortRole(TModeloGrade::PapelValor);
    setModel(m_ordem);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setTabKeyNavigation(false);
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSortingEnabled(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(12);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] {
        ++m_reinicios;
        aplicaLarguras();
    });
}

void TGradeDados::carrega(TConsulta &consulta)
{
    m_modelo->carrega(consulta);
    selecionaLinha(0);
    // The window chooses its columns right after loading (SetVisible); the
    // kept ones it did not choose again go before anything is painted.
    QMetaObject::invokeMethod(this, [this] { m_modelo->confirmaColunas(); }, Qt::QueuedConnection);
}

void TGradeDados::limpa()
{
    m_modelo->limpa();
}

void TGradeDados::limpaColunas()
{
    const int linha = linhaAtual();
    m_modelo->limpaColunas();
    selecionaLinha(linha);
}

void TGradeDados::adicionaColuna(const QString &campo, const QString &titulo, int largura,
                                 TFormatoColunaDbGrid formato)
{
    const int linha = linhaAtual();
    const quint64 antes = m_reinicios;
    m_modelo->adicionaColuna(campo, titulo, largura, formato);
    if (m_reinicios != antes) // a column chosen again as it was changes nothing
        selecionaLinha(linha);
}

// Columns with a width take it at once. Sizing the others to their contents
// reads every cell, so it waits for the event loop: a window that opens its
// query and then chooses its columns (SetVisible) never pays for sizing the
// columns it is about to replace.
void TGradeDados::aplicaLarguras()
{
    bool semLargura = false;
    for (int c = 0; c < m_modelo->columnCount(); ++c) {
        const int l = m_modelo->larguraColuna(c);
        if (l > 0)
            setColumnWidth(c, l);
        else
            semLargura = true;
    }
    if (semLargura && !m_ajustePendente) {
        m_ajustePendente = true;
        QMetaObject::invokeMethod(this, &TGradeDados::ajustaAoConteudo, Qt::QueuedConnection);
    }
}

void TGradeDados::ajustaAoConteudo()
{
    m_ajustePendente = false;
    for (int c = 0; c < m_modelo->columnCount(); ++c)
        if (m_modelo->larguraColuna(c) <= 0)
            resizeColumnToContents(c);
}

int TGradeDados::linhas() const
{
    return m_modelo->rowCount();
}

int TGradeDados::linhaAtual() const
{
    const QModelIndex atual = currentIndex();
    if (!atual.isValid())
        return -1;
    return m_ordem->mapToSource(atual).row();
}

void TGradeDados::selecionaLinha(int linhaModelo)
{
    if (linhaModelo < 0 || linhaModelo >= linhas() || m_modelo->columnCount() == 0) {
        if (linhas() == 0)
            setCurrentIndex({});
        return;
    }
    const QModelIndex i = m_ordem->mapFromSource(m_modelo->index(linhaModelo, 0));
    setCurrentIndex(i);
    selectionModel()->select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i);
}

QVariant TGradeDados::valor(const QString &campo) const
{
    return m_modelo->valor(linhaAtual(), campo);
}

void TGradeDados::keyPressEvent(QKeyEvent *e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & ~Qt::KeypadModifier)) {
        emit escolhido();
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void TGradeDados::mouseDoubleClickEvent(QMouseEvent *e)
{
    QTableView::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid())
        emit escolhido();
}
