/*
 * Stores query result rows as compact byte records instead of QVariants, and decodes them back on
 * demand. Each value is written as a marker byte followed by a payload, with integers and lengths
 * in 7-bit variable-length form. Repeated short texts become indexes into a per-column list,
 * fixed-format date texts are packed into a number, and a text equal to an earlier column of the
 * same row is stored as that column's index. Rows go into blocks of LinhasPorBloco records, each
 * with a table of start offsets. Because values vary in length and may point back to earlier
 * columns, a row is always decoded from its first column onward.
 */
#include "data/linhascompactas.h"

#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QIODevice>
#include <QSqlQuery>
#include <QTime>

#include <cstring>

namespace {

// What the byte before each value says it is.
enum Marca : quint8 {
    // The payload is the value's type id, so a typed null keeps its type.
    Nulo = 0,        // + type id
    Longo = 1,       // qlonglong >= 0
    Inteiro = 2,     // int >= 0
    Real = 3,        // double, 8 bytes
    Texto = 4,       // + length + UTF-8
    TextoVisto = 5,  // + index in the column's texts
    DataTexto = 6,   // the embedded engine's date text, fields packed
    IgualColuna = 7, // + the earlier column of the row holding the same text
    DataHora = 8,    // QDateTime: julian day + milliseconds of the day
    Data = 9,        // QDate: julian day
    Hora = 10,       // QTime: milliseconds of the day
    Logico = 11,     // bool: one byte
    Bytes = 12,      // + length + bytes
    Outro = 13,      // + length + QDataStream of the QVariant
    // Stored as -(v + 1) so that -1 takes one zero byte and the smallest value cannot overflow; -5
    // is written as 4.
    LongoNegativo = 14,   // qlonglong < 0, as -(v + 1)
    InteiroNegativo = 15, // int < 0, as -(v + 1)
};

// Writes 7 bits per byte, low bits first, with the high bit set on every byte but the last. 300
// becomes 0xAC 0x02, and any value below 128 takes one byte.
void poeNumero(QByteArray &b, quint64 v)
{
    while (v >= 0x80) {
        b.append(char(quint8(v) | 0x80));
        v >>= 7;
    }
    b.append(char(v));
}

// Advances `p` past the number; the reader has no bounds, so `p` must point at data written by
// poeNumero.
quint64 leNumero(const char *&p)
{
    quint64 v = 0;
    int deslocamento = 0;
    for (;;) {
        const quint8 c = quint8(*p++);
        v |= quint64(c & 0x7F) << deslocamento;
        if (!(c & 0x80))
            return v;
        deslocamento += 7;
    }
}

// Zigzag maps signed to unsigned (0→0, -1→1, 1→2, -2→3), so julian days before day 0 still encode
// compactly.
quint64 zigue(qint64 v) { return (quint64(v) << 1) ^ quint64(v >> 63); }
qint64 zague(quint64 v) { return qint64(v >> 1) ^ -qint64(v & 1); }

void poeInteiro(QByteArray &b, qint64 v, Marca positivo, Marca negativo)
{
    if (v >= 0) {
        b.append(char(positivo));
        poeNumero(b, quint64(v));
    } else {
        b.append(char(negativo));
        poeNumero(b, quint64(-(v + 1)));
    }
}

constexpr qint64 MsPorDia = 86400000;
// Packed date texts count milliseconds from this day, so earlier dates are kept as text.
constexpr qint64 DiaBase = 2415021; // julian day of 1900-01-01

// A valid "yyyy-MM-dd HH:mm:ss.zzz" from 1900 on, exactly, as milliseconds
// since 1900-01-01; -1 otherwise (kept as text).
qint64 empacotaData(const QString &s)
{
    // Only the exact 23-character form qualifies; a shorter text such as "2024-01-05" is kept as
    // text.
    if (s.size() != 23)
        return -1;
    static constexpr char modelo[] = "0000-00-00 00:00:00.000";
    int campos[7] = {};
    int campo = 0;
    // Digits accumulate into the current field, and each separator moves to the next field, so the
    // seven fields are year to milliseconds. Any other character rejects the text.
    for (int i = 0; i < 23; ++i) {
        const char16_t c = s.at(i).unicode();
        if (modelo[i] == '0') {
            if (c < u'0' || c > u'9')
                return -1;
            campos[campo] = campos[campo] * 10 + (c - u'0');
        } else if (c != char16_t(modelo[i])) {
            return -1;
        } else {
            ++campo;
        }
    }
    const QDate d(campos[0], campos[1], campos[2]);
    // Invalid dates such as February 30, and hours, minutes or seconds out of range, are rejected
    // so that unpacking gives back the same text.
    if (!d.isValid() || d.toJulianDay() < DiaBase || campos[3] > 23 || campos[4] > 59 || campos[5] > 59)
        return -1;
    // "1900-01-02 00:00:01.500" gives 1·86400000 + 1·1000 + 500 = 86401500.
    return (d.toJulianDay() - DiaBase) * MsPorDia
        + ((qint64(campos[3]) * 60 + campos[4]) * 60 + campos[5]) * 1000 + campos[6];
}

// Rebuilds the exact text: 86401500 gives day 1 (1900-01-02) and 1500 ms, so "1900-01-02
// 00:00:01.500".
QString desempacotaData(qint64 v)
{
    const QDate d = QDate::fromJulianDay(v / MsPorDia + DiaBase);
    qint64 ms = v % MsPorDia;
    const int numeros[7] = {d.year(), d.month(), d.day(), int(ms / 3600000), int(ms / 60000 % 60),
                            int(ms / 1000 % 60), int(ms % 1000)};
    const int digitos[7] = {4, 2, 2, 2, 2, 2, 3};
    static constexpr char separadores[] = "-- ::.";
    char16_t texto[23];
    int p = 0;
    for (int k = 0; k < 7; ++k) {
        int n = numeros[k];
        // Digits are written right to left into a fixed width, so leading zeros are kept.
        for (int i = digitos[k] - 1; i >= 0; --i) {
            texto[p + i] = char16_t(u'0' + n % 10);
            n /= 10;
        }
        p += digitos[k];
        if (k < 6)
            texto[p++] = char16_t(separadores[k]);
    }
    return QString(reinterpret_cast<const QChar *>(texto), 23);
}

} // namespace

TLinhasCompactas::TLinhasCompactas(int colunas)
{
    limpa(colunas);
}

void TLinhasCompactas::limpa(int colunas)
{
    m_colunas = colunas;
    m_linhas = 0;
    // Swapping with an empty vector releases the blocks' memory, which clear() would keep.
    std::vector<Bloco>().swap(m_blocos);
    // One text list per column, since text indexes are per column.
    m_textos.assign(size_t(colunas), {});
    m_linhaAtual.clear();
    m_valoresLinha.clear();
}

// An estimate: allocated capacity, plus for each stored text 2 bytes per character and 48 bytes
// for its hash node and list slot.
qsizetype TLinhasCompactas::bytes() const
{
    qsizetype total = 0;
    for (const Bloco &b : m_blocos)
        total += b.dados.capacity() + qsizetype(b.inicio.capacity() * sizeof(quint32));
    for (const Textos &t : m_textos) {
        for (const QString &s : t.lista)
            total += s.capacity() * 2 + 48; // the text, its hash node and list slot
        total += qsizetype(t.vistos.capacity() * sizeof(quint32));
    }
    return total;
}

void TLinhasCompactas::acrescenta(const QSqlQuery &consulta)
{
    // The row's values are kept so that each string can be compared with the earlier columns of
    // the same row.
    m_valoresLinha.resize(m_colunas);
    m_linhaAtual.clear();
    for (int c = 0; c < m_colunas; ++c) {
        m_valoresLinha[c] = consulta.value(c);
        escreve(m_valoresLinha.at(c), c, m_valoresLinha);
    }
    fechaLinha();
}

void TLinhasCompactas::acrescenta(const QVector<QVariant> &valores)
{
    m_linhaAtual.clear();
    for (int c = 0; c < m_colunas; ++c)
        escreve(c < valores.size() ? valores.at(c) : QVariant(), c, valores);
    fechaLinha();
}

// The first TextosLivres texts of a column enter the list at once. After that, a text enters only
// on its second sighting, by the hash remembered in a fixed table slot; a newer text with the same
// slot replaces the older. A different text with the same hash also counts as seen, which only
// admits it to the list.
bool TLinhasCompactas::vistoAntes(Textos &t, const QString &s)
{
    if (t.lista.size() < TextosLivres)
        return true;
    if (t.vistos.empty())
        t.vistos.assign(VistosPorColuna, 0);
    const quint32 marca = quint32(qHash(s, 0x5eed)) | 1; // 0 is an empty slot
    quint32 &vaga = t.vistos[(marca >> 1) % VistosPorColuna];
    if (vaga == marca)
        return true;
    vaga = marca;
    return false;
}

void TLinhasCompactas::escreve(const QVariant &v, int coluna, const QVector<QVariant> &anteriores)
{
    QByteArray &b = m_linhaAtual;
    if (v.isNull()) {
        b.append(char(Nulo));
        // Stores the type id, or 0 for an invalid value, so that reading gives back the same kind
        // of null.
        poeNumero(b, quint64(qMax(0, v.typeId())));
        return;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
        poeInteiro(b, v.toLongLong(), Longo, LongoNegativo);
        return;
    case QMetaType::Int:
        poeInteiro(b, v.toInt(), Inteiro, InteiroNegativo);
        return;
    case QMetaType::Double: {
        b.append(char(Real));
        const double d = v.toDouble();
        char bruto[sizeof d];
        std::memcpy(bruto, &d, sizeof d);
        b.append(bruto, sizeof d);
        return;
    }
    case QMetaType::QString: {
        // The order of choices is: same text as an earlier column, a text already in the column's
        // list, a new entry in that list, a packed date, and last plain UTF-8.
        const QString &s = *static_cast<const QString *>(v.constData());
        // The same text in an earlier column of this row (a name shown twice).
        for (int k = 0; k < coluna && k < anteriores.size(); ++k) {
            const QVariant &a = anteriores.at(k);
            if (a.typeId() == QMetaType::QString && !a.isNull()
                && static_cast<const QString *>(a.constData())->size() == s.size()
                && *static_cast<const QString *>(a.constData()) == s) {
                b.append(char(IgualColuna));
                poeNumero(b, quint64(k));
                return;
            }
        }
        Textos &t = m_textos[size_t(coluna)];
        const auto visto = t.indice.constFind(s);
        if (visto != t.indice.constEnd()) {
            b.append(char(TextoVisto));
            poeNumero(b, *visto);
            return;
        }
        // Texts longer than 256 characters, or arriving once the list is full, never enter it.
        if (t.lista.size() < TextosPorColuna && s.size() <= 256 && vistoAntes(t, s)) {
            const quint32 indice = quint32(t.lista.size());
            t.lista.append(s);
            t.indice.insert(s, indice);
            b.append(char(TextoVisto));
            poeNumero(b, indice);
            return;
        }
        // Reached only for texts that stay out of the list, so a repeated date text still ends up
        // as a list index.
        const qint64 data = empacotaData(s);
        if (data >= 0) {
            b.append(char(DataTexto));
            poeNumero(b, quint64(data));
            return;
        }
        const QByteArray utf8 = s.toUtf8();
        b.append(char(Texto));
        poeNumero(b, quint64(utf8.size()));
        b.append(utf8);
        return;
    }
    case QMetaType::QDateTime: {
        const QDateTime d = v.toDateTime();
        b.append(char(DataHora));
        poeNumero(b, zigue(d.date().toJulianDay()));
        poeNumero(b, quint64(d.time().msecsSinceStartOfDay()));
        return;
    }
    case QMetaType::QDate:
        b.append(char(Data));
        poeNumero(b, zigue(v.toDate().toJulianDay()));
        return;
    case QMetaType::QTime:
        b.append(char(Hora));
        poeNumero(b, quint64(v.toTime().msecsSinceStartOfDay()));
        return;
    case QMetaType::Bool:
        b.append(char(Logico));
        b.append(char(v.toBool() ? 1 : 0));
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        b.append(char(Bytes));
        poeNumero(b, quint64(bytes.size()));
        b.append(bytes);
        return;
    }
    default: {
        QByteArray serial;
        QDataStream fluxo(&serial, QIODevice::WriteOnly);
        fluxo << v;
        b.append(char(Outro));
        poeNumero(b, quint64(serial.size()));
        b.append(serial);
        return;
    }
    }
}

void TLinhasCompactas::fechaLinha()
{
    // A new block starts when the last one holds LinhasPorBloco rows, so every block but the last
    // is full; inicioLinha depends on this.
    if (m_blocos.empty() || m_blocos.back().inicio.size() >= size_t(LinhasPorBloco)) {
        m_blocos.emplace_back();
        m_blocos.back().inicio.reserve(LinhasPorBloco);
    }
    Bloco &b = m_blocos.back();
    if (b.dados.size() + m_linhaAtual.size() > b.dados.capacity()) {
        // Grows by halves of what it holds, from an estimate of the whole block.
        const qsizetype estimativa = qMax<qsizetype>(m_linhaAtual.size() * 64, b.dados.size() + b.dados.size() / 2);
        b.dados.reserve(qMax(estimativa, b.dados.size() + m_linhaAtual.size()));
    }
    // The offset is taken before the append, so it points at the row's first marker.
    b.inicio.push_back(quint32(b.dados.size()));
    b.dados.append(m_linhaAtual);
    ++m_linhas;
    // The last block of a result stops growing: what it reserved beyond its
    // rows is given back once it is full.
    if (b.inicio.size() == size_t(LinhasPorBloco))
        b.dados.squeeze();
}

const char *TLinhasCompactas::inicioLinha(qsizetype linha) const
{
    // The division picks the block and the remainder picks the offset, which works only because
    // earlier blocks are full.
    const Bloco &b = m_blocos[size_t(linha / LinhasPorBloco)];
    return b.dados.constData() + b.inicio[size_t(linha % LinhasPorBloco)];
}

QVariant TLinhasCompactas::le(const char *&p, int coluna, const QVector<QVariant> *daLinha) const
{
    // Reads one value and moves `p` past it, so the columns must be read in order.
    const quint8 marca = quint8(*p++);
    switch (marca) {
    case Nulo: {
        const int tipo = int(leNumero(p));
        return tipo > 0 ? QVariant(QMetaType(tipo)) : QVariant();
    }
    case Longo:
        return QVariant(qlonglong(leNumero(p)));
    case LongoNegativo:
        return QVariant(qlonglong(-qint64(leNumero(p)) - 1));
    case Inteiro:
        return QVariant(int(leNumero(p)));
    case InteiroNegativo:
        return QVariant(int(-qint64(leNumero(p)) - 1));
    case Real: {
        double d;
        std::memcpy(&d, p, sizeof d);
        p += sizeof d;
        return QVariant(d);
    }
    case Texto: {
        const qsizetype n = qsizetype(leNumero(p));
        const QString s = QString::fromUtf8(p, n);
        p += n;
        return QVariant(s);
    }
    case TextoVisto:
        return QVariant(m_textos[size_t(coluna)].lista.at(qsizetype(leNumero(p))));
    case DataTexto:
        return QVariant(desempacotaData(qint64(leNumero(p))));
    case IgualColuna: {
        const int k = int(leNumero(p));
        // Copies the earlier column already decoded in the output row; without that row, the value
        // is invalid.
        return daLinha ? daLinha->at(k) : QVariant();
    }
    case DataHora: {
        const QDate d = QDate::fromJulianDay(zague(leNumero(p)));
        const QTime t = QTime::fromMSecsSinceStartOfDay(int(leNumero(p)));
        return QVariant(QDateTime(d, t));
    }
    case Data:
        return QVariant(QDate::fromJulianDay(zague(leNumero(p))));
    case Hora:
        return QVariant(QTime::fromMSecsSinceStartOfDay(int(leNumero(p))));
    case Logico:
        return QVariant(*p++ != 0);
    case Bytes: {
        const qsizetype n = qsizetype(leNumero(p));
        const QByteArray b(p, n);
        p += n;
        return QVariant(b);
    }
    default: {
        const qsizetype n = qsizetype(leNumero(p));
        QVariant v;
        QDataStream fluxo(QByteArray::fromRawData(p, n));
        fluxo >> v;
        p += n;
        return v;
    }
    }
}

// Out-of-range rows give a full row of invalid values.
void TLinhasCompactas::linha(qsizetype linha, QVector<QVariant> &saida) const
{
    saida.resize(m_colunas);
    if (linha < 0 || linha >= m_linhas) {
        saida.fill(QVariant());
        return;
    }
    const char *p = inicioLinha(linha);
    // The output row is passed along so that back-references can copy the columns decoded before
    // them.
    for (int c = 0; c < m_colunas; ++c)
        saida[c] = le(p, c, &saida);
}

QVariant TLinhasCompactas::valor(qsizetype linha, int coluna) const
{
    if (linha < 0 || linha >= m_linhas || coluna < 0 || coluna >= m_colunas)
        return {};
    // Decodes the whole row, since values have no fixed offsets and may refer back to earlier
    // columns.
    QVector<QVariant> valores;
    this->linha(linha, valores);
    return valores.at(coluna);
}
