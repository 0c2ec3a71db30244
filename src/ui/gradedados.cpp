/*
 * Shows query results in a table that fills while it reads. TModeloGrade takes the query's cursor
 * in carrega and reads for a first time budget before the view resets. It then keeps reading in
 * queued slices (fatia) and publishes the new rows as insertions about every 250 ms; DM can ask it
 * to finish or cancel through a registered callback. TGradeDados owns the model and puts a sorting
 * proxy in front of it only at the first sort. It always speaks in model rows, mapping through the
 * proxy when one is in place.
 */
#include "ui/gradedados.h"

#include "data/consulta.h"
#include "data/dm.h"
#include "data/erros.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlRecord>

#ifdef __GLIBC__
#include <malloc.h>
#endif

// ---------------------------------------------------------------------------
// TModeloGrade

TModeloGrade::~TModeloGrade()
{
    // Stops any reading still registered, then frees the stored rows, handing memory back when
    // there was much of it.
    encerraLeitura();
    const qsizetype antes = m_linhas.bytes();
    m_linhas.limpa(0);
    liberaMemoria(antes);
}

void TModeloGrade::carrega(TConsulta &consulta)
{
    encerraLeitura();
    QSqlQuery cursor = consulta.entregaResultado();
    // The field names come from the cursor's record before any row is read, so a result with no
    // rows still has its columns.
    const QSqlRecord rec = cursor.record();
    const int n = rec.count();
    QStringList campos;
    for (int i = 0; i < n; ++i)
        campos << rec.fieldName(i);
    beginResetModel();
    m_campos = campos;
    const qsizetype antes = m_linhas.bytes();
    // The store is set up for n fields. The bytes it held before decide whether memory is trimmed.
    m_linhas.limpa(n);
    liberaMemoria(antes);
    // The rows cached by linhaLida belong to the old result and are invalidated.
    for (LinhaLida &l : m_lidas)
        l = {};
    m_qtdLinhas = 0;
    m_colunas.clear(); // chosen for the previous result
    m_cursor = std::move(cursor);
    // Only an active SELECT has rows to read; otherwise the cursor is dropped at once.
    m_lendo = m_cursor.isActive() && m_cursor.isSelect();
    m_interrompida = false;
    // m_leitura numbers each load, so a slice queued for an earlier result can tell that it is
    // stale.
    ++m_leitura;
    QString falha;
    if (m_lendo) {
        try {
            // The first rows are read before endResetModel, so the view opens already showing
            // them. A failure keeps what was read and is reported after the reset.
            leLinhas(TempoPrimeiraLeituraMs);
        } catch (const ErroVelto &e) {
            falha = e.mensagem();
        }
    } else {
        m_cursor = QSqlQuery();
    }
    m_qtdLinhas = int(m_linhas.linhas());
    endResetModel();
    m_desdePublicacao.start();
    if (m_lendo) {
        // The connection may be needed before the rest is read.
        if (DM())
            DM()->registraLeitura(this, [this](bool ateOFim) {
                if (ateOFim)
                    concluiLeitura();
                else
                    cancelaLeitura();
            });
        // m_fatiaAgendada keeps at most one slice queued at a time.
        if (!m_fatiaAgendada) {
            m_fatiaAgendada = true;
            QMetaObject::invokeMethod(this, &TModeloGrade::fatia, Qt::QueuedConnection);
        }
    }
    if (!falha.isEmpty())
        emit leituraFalhou(falha);
}

void TModeloGrade::sort(int coluna, Qt::SortOrder ordem)
{
    emit ordenacaoPedida(coluna, ordem);
}

// Reads rows until the cursor ends or ms milliseconds pass; a negative ms means no limit. The end
// of the cursor, or a database error, ends the reading, and the error is raised as ErroBanco after
// the cursor is released.
void TModeloGrade::leLinhas(int ms)
{
    QElapsedTimer relogio;
    relogio.start();
    int desdeOlhar = 0;
    while (m_lendo) {
        if (!m_cursor.next()) {
            const QSqlError erro = m_cursor.lastError();
            encerraLeitura();
            if (erro.isValid() && erro.type() != QSqlError::NoError)
                throw ErroBanco(DM() ? DM()->textoErro(erro) : erro.text());
            return;
        }
        m_linhas.acrescenta(m_cursor);
        // The clock is read every few rows: reading it costs about a row.
        if (ms >= 0 && ++desdeOlhar == 64) {
            desdeOlhar = 0;
            // With ms 100, the clock is checked at rows 64, 128 and so on, so a slice may overrun
            // by up to 63 rows.
            if (relogio.elapsed() >= ms)
                return;
        }
    }
}

// Rows read reach the views a few times a second: each insertion makes the
// sorting proxy and the view walk their whole mapping.
void TModeloGrade::publica()
{
    const int total = int(m_linhas.linhas());
    // The rows stored since the last publication become one insertion: with 500 shown and 1200
    // stored, rows 500 to 1199 are inserted.
    if (total > m_qtdLinhas) {
        beginInsertRows({}, m_qtdLinhas, total - 1);
        m_qtdLinhas = total;
        endInsertRows();
    }
    m_desdePublicacao.restart();
    emit leituraAlterada();
}

void TModeloGrade::fatia()
{
    m_fatiaAgendada = false;
    if (!m_lendo)
        return;
    const quint64 leitura = m_leitura;
    QString falha;
    try {
        leLinhas(TempoFatiaMs);
    } catch (const ErroVelto &e) {
        falha = e.mensagem();
    }
    // If a new load was numbered while this slice read, the slice belongs to a replaced result and
    // stops without publishing or rescheduling.
    if (leitura != m_leitura)
        return;
    // Publishes once the reading has ended, so the last rows always appear, or when 250 ms have
    // passed since the last publication.
    if (!m_lendo || m_desdePublicacao.elapsed() >= 250)
        publica();
    if (!falha.isEmpty())
        emit leituraFalhou(falha);
    // Each slice returns to the event loop before the next one runs, so the window stays
    // responsive during a long read.
    if (m_lendo && !m_fatiaAgendada) {
        m_fatiaAgendada = true;
        QMetaObject::invokeMethod(this, &TModeloGrade::fatia, Qt::QueuedConnection);
    }
}

// Reads every remaining row with no time limit and publishes them; the DM callback calls this with
// true.
void TModeloGrade::concluiLeitura()
{
    if (!m_lendo)
        return;
    QString falha;
    try {
        leLinhas(-1);
    } catch (const ErroVelto &e) {
        falha = e.mensagem();
    }
    publica();
    if (!falha.isEmpty())
        emit leituraFalhou(falha);
}

// Drops the unread rows: what was read stays and is published, and m_interrompida marks the list
// as incomplete.
void TModeloGrade::cancelaLeitura()
{
    if (!m_lendo)
        return;
    encerraLeitura();
    m_interrompida = true;
    publica();
}

void TModeloGrade::encerraLeitura()
{
    const bool lia = m_lendo;
    m_lendo = false;
    if (m_cursor.isActive())
        m_cursor.finish();
    m_cursor = QSqlQuery();
    if (lia && DM())
        DM()->removeLeitura(this);
}

// The blocks of a large result go back to the system when it is replaced
// or the list closes (the allocator would otherwise keep the pages). Only a
// large one: the trim walks the whole heap, tens of milliseconds in a long
// session, which a list of a few hundred rows must not pay each time.
void TModeloGrade::liberaMemoria(qsizetype bytesLiberados)
{
#ifdef __GLIBC__
    if (bytesLiberados >= BytesParaDevolver)
        malloc_trim(0);
#else
    Q_UNUSED(bytesLiberados)
#endif
}

void TModeloGrade::limpa()
{
    encerraLeitura();
    beginResetModel();
    // Unlike carrega, also forgets the field names, so columnCount becomes zero.
    m_campos.clear();
    const qsizetype antes = m_linhas.bytes();
    m_linhas.limpa(0);
    for (LinhaLida &l : m_lidas)
        l = {};
    m_qtdLinhas = 0;
    m_colunas.clear();
    endResetModel();
    liberaMemoria(antes);
}

const QVector<QVariant> &TModeloGrade::linhaLida(int linha) const
{
    // m_lidas is a small ring of decoded rows. A hit returns the cached values; a miss overwrites
    // the slots in turn.
    for (const LinhaLida &l : m_lidas)
        if (l.linha == linha)
            return l.valores;
    LinhaLida &l = m_lidas[m_proximaLida];
    m_proximaLida = (m_proximaLida + 1) % int(std::size(m_lidas));
    m_linhas.linha(linha, l.valores);
    // String values go through TConsulta::normaliza and are replaced only when that yields another
    // type, so text that stays text is kept as read.
    for (QVariant &v : l.valores)
        if (v.typeId() == QMetaType::QString) {
            QVariant normal = TConsulta::normaliza(v);
            if (normal.typeId() != QMetaType::QString)
                v = std::move(normal);
        }
    l.linha = linha;
    // Later misses that cycle back to this slot overwrite the referenced values, so callers must
    // copy what they keep.
    return l.valores;
}

QVariant TModeloGrade::celula(int linha, int campo) const
{
    return linhaLida(linha).at(campo);
}

void TModeloGrade::limpaColunas()
{
    // Inside a batch, one model reset is opened and left open until terminaLote closes it, so many
    // column changes cost a single reset.
    if (m_emLote) {
        if (!m_resetAberto) {
            beginResetModel();
            m_resetAberto = true;
        }
        m_colunas.clear();
        return;
    }
    beginResetModel();
    m_colunas.clear();
    endResetModel();
}

void TModeloGrade::iniciaLote()
{
    m_emLote = true;
}

void TModeloGrade::terminaLote()
{
    m_emLote = false;
    if (m_resetAberto) {
        m_resetAberto = false;
        endResetModel();
    }
}

bool TModeloGrade::adicionaColuna(const QString &campo, const QString &titulo, int largura,
                                  TFormatoColunaDbGrid formato)
{
    const int i = indiceCampo(campo);
    // A field the result lacks returns false and leaves the columns unchanged.
    if (i < 0)
        return false;
    if (m_emLote) {
        if (!m_resetAberto) {
            beginResetModel();
            m_resetAberto = true;
        }
        m_colunas.append({i, titulo, largura, formato});
        return true;
    }
    if (m_colunas.isEmpty()) { // every field was showing: a new set of columns
        beginResetModel();
        m_colunas.append({i, titulo, largura, formato});
        endResetModel();
        return true;
    }
    // One more column at the end: the rows, the selection and the other
    // columns stay as they are.
    const int c = int(m_colunas.size());
    beginInsertColumns({}, c, c);
    m_colunas.append({i, titulo, largura, formato});
    endInsertColumns();
    return true;
}

// Field names match without regard to case ("NOME" finds "nome"), and the first match wins.
int TModeloGrade::indiceCampo(const QString &campo) const
{
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos.at(i).compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TModeloGrade::rowCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : m_qtdLinhas;
}

int TModeloGrade::columnCount(const QModelIndex &pai) const
{
    if (pai.isValid())
        return 0;
    // With no chosen columns, every field of the result is a column, in result order.
    return m_colunas.isEmpty() ? int(m_campos.size()) : int(m_colunas.size());
}

TModeloGrade::Coluna TModeloGrade::coluna(int c) const
{
    if (!m_colunas.isEmpty())
        return m_colunas.at(c);
    // A default column shows field c under its own name, with width -1 (sized to its contents) and
    // no format.
    return {c, m_campos.at(c), -1, TSemFormato};
}

int TModeloGrade::larguraColuna(int c) const
{
    return c >= 0 && c < columnCount() ? coluna(c).largura : -1;
}

QVariant TModeloGrade::valor(int linha, const QString &campo) const
{
    const int i = indiceCampo(campo);
    // A row not yet published, a negative row or an unknown field gives an invalid QVariant.
    if (linha < 0 || linha >= m_qtdLinhas || i < 0)
        return {};
    return celula(linha, i);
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
        // An unformatted date-time shows only the date when its time is exactly midnight;
        // otherwise it shows the date and the time with seconds.
        return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy"))
                                       : d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    if (tipo == QMetaType::Double || tipo == QMetaType::Float)
        return br.toString(valor.toDouble(), 'g', 15);
    return valor.toString();
}

QVariant TModeloGrade::data(const QModelIndex &indice, int papel) const
{
    if (!indice.isValid() || indice.row() >= m_qtdLinhas || indice.column() >= columnCount())
        return {};
    // Only display text, the raw value (PapelValor, which the proxy sorts by) and alignment are
    // served; every other role is empty.
    if (papel != Qt::DisplayRole && papel != PapelValor && papel != Qt::TextAlignmentRole)
        return {};
    const Coluna c = coluna(indice.column());
    const QVariant &v = linhaLida(indice.row()).at(c.campo);
    switch (papel) {
    case Qt::DisplayRole:
        return formata(v, c.formato);
    case PapelValor:
        return v;
    case Qt::TextAlignmentRole: {
        const int t = v.typeId();
        const bool numero = c.formato == TFloatColumn || t == QMetaType::Int || t == QMetaType::LongLong
            || t == QMetaType::Double;
        // Numbers align right unless the column is boolean, so an Int shown as Sim/Não stays left.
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
        // Measured once, with a sample text for the horizontal header and none for the vertical
        // one. changeEvent empties the cache on a font or style change.
        if (!m_altura.isValid()) {
            QStyleOptionHeader opcao;
            initStyleOption(&opcao);
            opcao.text = orientation() == Qt::Horizontal ? QStringLiteral("Wg") : QString();
            opcao.fontMetrics = fontMetrics();
            m_altura = style()->sizeFromContents(QStyle::CT_HeaderSection, &opcao,
                                                 QSize(0, fontMetrics().height()), this);
        }
        // Only the cross size comes from the cache; the header's length along its own axis is the
        // default section size.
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
        // A null sorts before any value, and two nulls are equal: for a null and 5, only null < 5
        // holds.
        if (va.isNull() || vb.isNull())
            return va.isNull() && !vb.isNull();
        const auto ordem = QVariant::compare(va, vb);
        // Comparable non-text values compare natively, so 2 sorts before 10. Text, and values
        // QVariant cannot order, compare as upper-cased text by locale, so "abc" and "ABC" tie.
        if (ordem != QPartialOrdering::Unordered && va.typeId() != QMetaType::QString)
            return ordem == QPartialOrdering::Less;
        return QString::localeAwareCompare(va.toString().toUpper(), vb.toString().toUpper()) < 0;
    }
};
} // namespace

// The grid starts on the plain model. The proxy m_ordem is created here but is put in front only
// when a sort is first asked for (usaOrdem).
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
    m_ordem->setSortRole(TModeloGrade::PapelValor);
    setModel(m_modelo);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setTabKeyNavigation(false);
    // No column shows as sorted at first. A header click reaches TModeloGrade::sort, which only
    // emits ordenacaoPedida.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSortingEnabled(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(12);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] { aplicaLarguras(); });
    connect(m_modelo, &TModeloGrade::ordenacaoPedida, this, [this](int coluna, Qt::SortOrder ordem) {
        if (coluna < 0 && !ordenada())
            return; // nothing to undo
        usaOrdem();
        m_ordem->sort(coluna, ordem);
    });
    // A reading that fails part-way keeps the rows read and says why.
    connect(
        m_modelo, &TModeloGrade::leituraFalhou, this,
        [](const QString &mensagem) {
            // The connection is queued, so the box opens after the failing load or slice has
            // finished its model updates; nothing is shown without a session.
            if (SessaoAtual())
                Sessao().MSG_OK(mensagem, true);
        },
        Qt::QueuedConnection);
    connect(m_modelo, &QAbstractItemModel::columnsInserted, this, [this] { aplicaLarguras(); });
}

void TGradeDados::carrega(TConsulta &consulta)
{
    m_modelo->carrega(consulta);
    // After each load the first row is current and selected, when there is one.
    selecionaLinha(0);
}

void TGradeDados::limpa()
{
    m_modelo->limpa();
}

void TGradeDados::limpaColunas()
{
    const int linha = linhaAtual();
    // The current model row is kept across the reset. Within a batch, terminaColunas restores the
    // row saved by iniciaColunas instead.
    m_modelo->limpaColunas();
    if (!m_colunasEmLote)
        selecionaLinha(linha);
}

void TGradeDados::iniciaColunas()
{
    m_colunasEmLote = true;
    m_linhaLote = linhaAtual();
    m_modelo->iniciaLote();
}

void TGradeDados::terminaColunas()
{
    m_colunasEmLote = false;
    m_modelo->terminaLote();
    const int linha = m_linhaLote;
    selecionaLinha(linha);
}

void TGradeDados::adicionaColuna(const QString &campo, const QString &titulo, int largura,
                                 TFormatoColunaDbGrid formato)
{
    if (m_colunasEmLote) {
        m_modelo->adicionaColuna(campo, titulo, largura, formato);
        return;
    }
    const int linha = linhaAtual();
    m_modelo->adicionaColuna(campo, titulo, largura, formato);
    selecionaLinha(linha); // a whole-row selection takes the new column too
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
        // One queued adjustment covers any number of resets before the event loop runs.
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

bool TGradeDados::ordenada() const
{
    return model() == m_ordem;
}

// The proxy goes in front of the model at the first sort; the columns keep
// their widths and the current record stays current.
void TGradeDados::usaOrdem()
{
    if (ordenada())
        return;
    // The widths, the sort indicator and the current row are read before the model is replaced and
    // are put back after it.
    const int linha = linhaAtual();
    QVector<int> larguras;
    for (int c = 0; c < m_modelo->columnCount(); ++c)
        larguras << columnWidth(c);
    const int secao = horizontalHeader()->sortIndicatorSection();
    const Qt::SortOrder ordem = horizontalHeader()->sortIndicatorOrder();
    m_ordem->setSourceModel(m_modelo);
    QItemSelectionModel *antiga = selectionModel(); // the view leaves it to its owner
    setModel(m_ordem);
    delete antiga;
    horizontalHeader()->setSortIndicator(secao, ordem);
    for (int c = 0; c < larguras.size(); ++c)
        setColumnWidth(c, larguras.at(c));
    selecionaLinha(linha);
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
    // Always a row of the model, whatever the sort: the proxy's row is mapped back to its source.
    return ordenada() ? m_ordem->mapToSource(atual).row() : atual.row();
}

void TGradeDados::selecionaLinha(int linhaModelo)
{
    // An out-of-range row, or a model with no columns, selects nothing; only an empty grid also
    // loses its current index.
    if (linhaModelo < 0 || linhaModelo >= linhas() || m_modelo->columnCount() == 0) {
        if (linhas() == 0)
            setCurrentIndex({});
        return;
    }
    const QModelIndex i = ordenada() ? m_ordem->mapFromSource(m_modelo->index(linhaModelo, 0))
                                     : m_modelo->index(linhaModelo, 0);
    setCurrentIndex(i);
    // The whole row is selected, not only its first cell, and scrolled into view.
    selectionModel()->select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i);
}

QVariant TGradeDados::valor(const QString &campo) const
{
    return m_modelo->valor(linhaAtual(), campo);
}

void TGradeDados::keyPressEvent(QKeyEvent *e)
{
    // Return or Enter, alone or on the keypad, chooses the current row instead of moving down.
    // With any other modifier the key goes to the table.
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
    // Only a left double-click on a cell chooses; a double-click on empty space below the rows
    // does not.
    if (e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid())
        emit escolhido();
}
