#include "data/consulta.h"

#include "data/dm.h"
#include "data/registrosql.h"
#include "data/erros.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>

#include <vector>

TConsulta::TConsulta() = default;

TConsulta::TConsulta(const QString &sql)
{
    this->sql(sql);
}

TConsulta &TConsulta::sql(const QString &texto)
{
    m_texto = texto.isNull() ? QStringLiteral("") : texto; // null: no line yet
    return *this;
}

// The text is kept joined, as it is asked for at every run.
TConsulta &TConsulta::add(const QString &linha)
{
    if (!m_texto.isNull())
        m_texto += u'\n';
    m_texto += linha;
    if (m_texto.isNull())
        m_texto = QStringLiteral("");
    return *this;
}

TConsulta &TConsulta::bind(const QString &nome, const QVariant &valor)
{
    QString chave = nome;
    if (chave.startsWith(u':') || chave.startsWith(u'@'))
        chave.remove(0, 1);
    m_valores.insert(chave, valor);
    return *this;
}

TConsulta &TConsulta::limpa()
{
    fecha();
    m_texto = QString();
    m_valores.clear();
    return *this;
}

QVariant TConsulta::paraBanco(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return valor.isValid() ? QVariant(valor.metaType()) : QVariant();
    if (!DM() || !DM()->dialeto().embutido())
        return valor;
    switch (valor.typeId()) {
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000");
    case QMetaType::QTime:
        return valor.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    case QMetaType::Bool:
        return valor.toBool() ? 1 : 0;
    default:
        return valor;
    }
}

QVariant TConsulta::normaliza(const QVariant &valor)
{
    // Runs on every value read, so the date text is parsed by hand:
    // yyyy-MM-dd[( |T)HH:mm[:ss[.z[z[z]]]]]; anything else stays as it is.
    if (valor.typeId() != QMetaType::QString)
        return valor;
    const QString &s = *static_cast<const QString *>(valor.constData());
    const qsizetype n = s.size();
    if (n < 10 || n > 23 || s.at(4) != u'-' || s.at(7) != u'-')
        return valor;
    const QChar *c = s.constData();
    auto num = [c](int inicio, int tamanho, int &saida) {
        int v = 0;
        for (int i = inicio; i < inicio + tamanho; ++i) {
            const char16_t d = c[i].unicode();
            if (d < u'0' || d > u'9')
                return false;
            v = v * 10 + (d - u'0');
        }
        saida = v;
        return true;
    };
    int ano, mes, dia, hora = 0, minuto = 0, segundo = 0, ms = 0;
    if (!num(0, 4, ano) || !num(5, 2, mes) || !num(8, 2, dia))
        return valor;
    if (n > 10) {
        if ((c[10] != u' ' && c[10] != u'T') || n < 16 || c[13] != u':' || !num(11, 2, hora) || !num(14, 2, minuto))
            return valor;
        if (n > 16) {
            if (n < 19 || c[16] != u':' || !num(17, 2, segundo))
                return valor;
            if (n > 19) {
                if (n < 21 || c[19] != u'.' || !num(20, int(n - 20), ms))
                    return valor;
                for (qsizetype k = n - 20; k < 3; ++k)
                    ms *= 10;
            }
        }
    }
    // A local date-time asks the C library for the zone's offset when it is
    // built, which costs more than reading the row it came from; the last
    // moments converted are kept in a small table indexed by the moment.
    struct Lembrado {
        quint64 chave = 0;
        QDateTime momento;
    };
    static constexpr int TamanhoMemoria = 4096;
    thread_local std::vector<Lembrado> memoria(TamanhoMemoria);
    // Every field as parsed (two digits may hold up to 99): one key per text.
    const quint64 chave = (quint64(1) << 63) | quint64(ano) << 45 | quint64(mes) << 38 | quint64(dia) << 31
        | quint64(hora) << 24 | quint64(minuto) << 17 | quint64(segundo) << 10 | quint64(ms);
    Lembrado &lembrado = memoria[(chave * 0x9E3779B97F4A7C15ull) >> 52];
    if (lembrado.chave == chave)
        return lembrado.momento;
    const QDate d(ano, mes, dia);
    const QTime t(hora, minuto, segundo, ms);
    if (!d.isValid() || !t.isValid())
        return valor;
    lembrado.momento = QDateTime(d, t);
    lembrado.chave = chave;
    return lembrado.momento;
}

void TConsulta::prepara()
{
    TDMPai *dm = DM();
    if (!dm || !dm->conectado())
        throw ErroBanco(QStringLiteral("Não há conexão com o banco de dados."), texto());
    dm->liberaConexao();
    // Statements are fixed texts with bound values, so their translation and
    // placeholder list are kept per text (the UI thread is the only user).
    struct Traduzida {
        QString sql;
        QStringList marcadores;
    };
    static QHash<QString, Traduzida> cache[2];
    QHash<QString, Traduzida> &doMotor = cache[dm->dialeto().embutido() ? 0 : 1];
    auto it = doMotor.constFind(m_texto);
    if (it == doMotor.constEnd()) {
        if (doMotor.size() > 1000)
            doMotor.clear();
        RegistroSql::registra(m_texto);
        const QString traduzida = dm->dialeto().traduz(m_texto);
        it = doMotor.insert(m_texto, {traduzida, TDialeto::marcadores(traduzida)});
    }
    const QString sql = dm->textoConsulta() && !dm->dialeto().embutido() ? dm->textoConsulta()(it->sql) : it->sql;
    // The same text again on the same connection (a window refreshing its
    // list) keeps the prepared statement; only the values are bound again.
    const bool reaproveita = m_geracao == dm->geracao() && m_q.isForwardOnly() == m_soAvanco
        && m_preparado == sql && !m_preparado.isNull();
    if (!reaproveita) {
        m_registro.clear();
        m_preparado = QString();
        m_q = QSqlQuery(dm->banco());
        m_q.setForwardOnly(m_soAvanco);
        if (!m_q.prepare(sql))
            throw ErroBanco(dm->textoErro(m_q.lastError()), sql);
        m_preparado = sql;
        m_geracao = dm->geracao();
    }
    // Bind only the names that occur in the text; Qt ignores the rest but a
    // missing value would silently become null.
    for (const QString &nome : it->marcadores) {
        const auto valor = m_valores.constFind(nome);
        if (valor == m_valores.constEnd())
            throw ErroBanco(QStringLiteral("Parâmetro sem valor: :%1").arg(nome), sql);
        m_q.bindValue(QLatin1Char(':') + nome, paraBanco(*valor));
    }
}

void TConsulta::abre()
{
    prepara();
    if (!m_q.exec())
        throw ErroBanco(DM()->textoErro(m_q.lastError(), m_q.lastQuery()), m_q.lastQuery());
}

void TConsulta::executa()
{
    abre();
}

bool TConsulta::proximo()
{
    return m_q.next();
}

bool TConsulta::primeiro()
{
    return m_q.first();
}

void TConsulta::fecha()
{
    m_q.finish();
}

QSqlQuery TConsulta::entregaResultado()
{
    QSqlQuery resultado = std::move(m_q);
    m_q = QSqlQuery();
    m_preparado = QString();
    m_registro.clear();
    return resultado;
}

QVariant TConsulta::valor(const QString &coluna) const
{
    if (m_registro.isEmpty())
        m_registro = m_q.record(); // built once per statement, not per value
    const int i = m_registro.indexOf(coluna);
    if (i < 0)
        throw ErroBanco(QStringLiteral("Campo '%1' não encontrado.").arg(coluna), m_q.lastQuery());
    return normaliza(m_q.value(i));
}

QVariant TConsulta::valor(int indice) const
{
    return normaliza(m_q.value(indice));
}

QSqlRecord TConsulta::registro() const
{
    return m_q.record();
}

int TConsulta::linhasAfetadas() const
{
    return m_q.numRowsAffected();
}
