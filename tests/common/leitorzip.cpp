/*
 * Loads the whole zip file into memory and indexes its members from the central directory, keeping
 * each member's method, sizes and local-header offset. membro then finds that local header, skips
 * its name and extra field, and returns the bytes either as stored or inflated with zlib. No
 * member can be read unless the constructor got through the whole directory.
 */
#include "leitorzip.h"

#include <QFile>
#include <zlib.h>

namespace {
// Little-endian reads, as zip stores numbers: bytes 0x34 0x12 give 0x1234, and u32 joins two u16
// halves.
quint16 u16(const QByteArray &b, qsizetype i)
{
    return quint16(quint8(b[i])) | quint16(quint8(b[i + 1])) << 8;
}
quint32 u32(const QByteArray &b, qsizetype i)
{
    return quint32(u16(b, i)) | quint32(u16(b, i + 2)) << 16;
}
} // namespace

TLeitorZip::TLeitorZip(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return;
    m_dados = f.readAll();
    // End of central directory: the last "PK\5\6".
    const qsizetype fim = m_dados.lastIndexOf(QByteArray("PK\x05\x06", 4));
    // The fixed end record is 22 bytes; its entry count sits at +10 and the directory's offset at
    // +16.
    if (fim < 0 || fim + 22 > m_dados.size())
        return;
    const int entradas = u16(m_dados, fim + 10);
    qsizetype p = u32(m_dados, fim + 16);
    for (int i = 0; i < entradas; ++i) {
        // A stop partway leaves the members indexed so far in the map, but valido stays false.
        if (p + 46 > m_dados.size() || u32(m_dados, p) != 0x02014b50)
            return;
        Membro m;
        m.metodo = u16(m_dados, p + 10);
        m.compactado = u32(m_dados, p + 20);
        m.tamanho = u32(m_dados, p + 24);
        const int n = u16(m_dados, p + 28), extra = u16(m_dados, p + 30), comentario = u16(m_dados, p + 32);
        m.local = u32(m_dados, p + 42);
        m_membros.insert(QString::fromUtf8(m_dados.mid(p + 46, n)), m);
        p += 46 + n + extra + comentario;
    }
    m_valido = true;
}

QByteArray TLeitorZip::membro(const QString &nome) const
{
    const auto it = m_membros.constFind(nome);
    if (it == m_membros.constEnd())
        return {};
    const Membro &m = *it;
    if (qsizetype(m.local) + 30 > m_dados.size() || u32(m_dados, m.local) != 0x04034b50)
        return {};
    // The data follows the 30-byte local header plus that header's own name and extra lengths,
    // which may differ from the central directory's.
    const qsizetype inicio = m.local + 30 + u16(m_dados, m.local + 26) + u16(m_dados, m.local + 28);
    const QByteArray bruto = m_dados.mid(inicio, m.compactado);
    if (m.metodo == 0)
        return bruto;
    if (m.metodo != 8)
        return {};
    QByteArray saida(qsizetype(m.tamanho), Qt::Uninitialized);
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return {};
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bruto.constData()));
    z.avail_in = uInt(bruto.size());
    z.next_out = reinterpret_cast<Bytef *>(saida.data());
    z.avail_out = uInt(saida.size());
    // One call into an output sized to the declared size: only a stream that ends exactly there
    // counts, so a short buffer or bad data gives an empty result.
    const int rc = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return rc == Z_STREAM_END ? saida : QByteArray();
}
