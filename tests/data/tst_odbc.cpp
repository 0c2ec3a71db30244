// The client side of the corporate server's path through a real ODBC driver
// manager and driver, with the SQLite ODBC driver standing in for the server:
// TConsulta's binding and reading, TProcedimento's batch (markers in order,
// typed nulls, outputs read back from the batch's row) and transactions run
// exactly as against the server, on the real schema. Only the T-SQL of the
// procedure batch is replaced, through TDMPai::defineTextoProcedimento, by an
// equivalent statement with the same markers in the same order.
//
// The driver manager's trace (a private ODBCSYSINI, so nothing system-wide is
// read or needed) shows the SQL type each marker was bound with: a null must
// reach the server with its own type, not as binary.
#include "ambiente.h"

#include "servidormudo.h"
#include "../sprints/fixture_sprint.h"

#include "data/consulta.h"
#include "data/erros.h"
#include "data/procedimento.h"
#include "sprints/servicossprint.h"
#include "ui/gradedados.h"

#include <QElapsedTimer>
#include <QTimer>

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QtTest>

namespace {

// The driver of the Debian package libsqliteodbc.
QString driverSqliteOdbc()
{
    return DriverOdbc(QStringLiteral("libsqlite3odbc.so"));
}

// Moves the environment's fresh database (real schema) behind the ODBC driver:
// the data module connects through QODBC as it does to the server.
bool conectaPeloOdbc(TAmbienteTeste &amb)
{
    const QString arquivo = amb.dm().banco().databaseName();
    TConfigConexao c;
    c.motor = TDialeto::Motor::SqlServer;
    c.servidor = QStringLiteral("sqlite-odbc");
    c.textoOdbc = QStringLiteral("DRIVER=%1;DATABASE=%2").arg(driverSqliteOdbc(), arquivo);
    QString erro;
    if (!amb.dm().conecta(c, &erro)) {
        qWarning("ODBC: %s", qPrintable(erro));
        return false;
    }
    return amb.dm().banco().driverName() == QLatin1String("QODBC") && !amb.dm().dialeto().embutido();
}

// The server's batch for `p` as one statement SQLite runs: every marker of
// the batch, in the batch's order, becomes a column of `ent` named after the
// parameter it carries; `corpo` reads `ent` and returns the outputs as
// columns named after them. Empty when the batch has a marker it cannot name.
QString equivalente(const TProcedimento &p, const QString &corpo)
{
    const QString lote = TDMPai::textoExecSqlServer(p);
    static const QRegularExpression saida(QStringLiteral(R"(@(\w+) = (@p\d+) OUTPUT)"));
    QHash<QString, QString> parametroDaVariavel;
    for (const auto &m : saida.globalMatch(lote))
        parametroDaVariavel.insert(m.captured(2), m.captured(1));
    static const QRegularExpression marcador(QStringLiteral(R"(DECLARE (@p\d+) [^=]+= \?|@(\w+) = \?)"));
    QStringList nomes;
    for (const auto &m : marcador.globalMatch(lote))
        nomes << (m.captured(1).isEmpty() ? m.captured(2) : parametroDaVariavel.value(m.captured(1)));
    if (nomes.size() != lote.count(u'?') || nomes.contains(QString()))
        return {};
    return QStringLiteral("WITH ent(%1) AS (SELECT %2) %3")
        .arg(nomes.join(QStringLiteral(", ")), QStringList(nomes.size(), QStringLiteral("?")).join(QStringLiteral(", ")),
             corpo);
}

// The ODBC SQL types of the markers of the last statement bound in the trace
// after `desde`, by name.
QStringList tiposVinculados(const QString &trace, qint64 desde)
{
    static const QHash<int, QString> nomes{
        {4, QStringLiteral("INTEGER")},        {-5, QStringLiteral("BIGINT")},      {8, QStringLiteral("DOUBLE")},
        {-7, QStringLiteral("BIT")},           {11, QStringLiteral("TIMESTAMP")},   {93, QStringLiteral("TIMESTAMP")},
        {9, QStringLiteral("DATE")},           {91, QStringLiteral("DATE")},        {-9, QStringLiteral("WVARCHAR")},
        {-10, QStringLiteral("WLONGVARCHAR")}, {-3, QStringLiteral("VARBINARY")}, {-4, QStringLiteral("LONGVARBINARY")},
    };
    QFile f(trace);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(desde))
        return {};
    const QString texto = QString::fromUtf8(f.readAll());
    static const QRegularExpression vinculo(
        QStringLiteral(R"(Param Number = (\d+)\s+Param Type = \d+\s+C Type = [^\n]*\n\s*SQL Type = (-?\d+))"));
    QStringList tipos;
    for (const auto &m : vinculo.globalMatch(texto)) {
        const int n = m.captured(1).toInt();
        if (n == 1)
            tipos.clear();
        while (tipos.size() < n)
            tipos << QString();
        const int tipo = m.captured(2).toInt();
        tipos[n - 1] = nomes.value(tipo, QString::number(tipo));
    }
    return tipos;
}

QString textoLongo()
{
    QString s;
    while (s.size() < 5000)
        s += QStringLiteral("Ação nº %1 — Ωμέγα 日本 😀; ").arg(s.size());
    return s;
}

} // namespace

class TstOdbc : public QObject {
    Q_OBJECT
    QTemporaryDir m_configOdbc;
    QString m_trace;

    qint64 marcaTrace() const { return QFileInfo(m_trace).size(); }

private slots:
    void initTestCase()
    {
        QVERIFY2(!driverSqliteOdbc().isEmpty(), "driver ODBC do SQLite ausente (pacote libsqliteodbc)");
        QVERIFY2(QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")), "driver QODBC ausente");
        // The driver manager reads only this folder's files, before its first use.
        m_trace = m_configOdbc.filePath(QStringLiteral("odbc.trace"));
        QFile ini(m_configOdbc.filePath(QStringLiteral("odbcinst.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[ODBC]\nTrace=Yes\nTraceFile=%1\n").arg(m_trace).toUtf8());
        ini.close();
        QFile dsn(m_configOdbc.filePath(QStringLiteral("odbc.ini")));
        QVERIFY(dsn.open(QIODevice::WriteOnly));
        dsn.close();
        qputenv("ODBCSYSINI", m_configOdbc.path().toUtf8());
        qputenv("ODBCINI", m_configOdbc.filePath(QStringLiteral("odbc.ini")).toUtf8());
    }

    // A value bound by TConsulta reaches the driver with its type and comes
    // back as it went: text in and out of Latin-1 and the basic plane, long
    // text, the empty text (not a null), dates, flags, typed nulls.
    void valorIdaEVolta_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QVariant>("esperado");
        QTest::addColumn<QString>("tipo");
        const QString acentos = QStringLiteral("Ação, coração e pão — ÇÃÕ ü à");
        const QString foraDoLatin1 = QStringLiteral("Δέλτα Жук € „aspas“ 日本語");
        const QString foraDoPlanoBasico = QStringLiteral("clave 𝄞 e rosto 😀");
        const QString apostrofo = QStringLiteral("O'Brien'); DELETE FROM tbgMensagem; --");
        const QDateTime momento(QDate(2024, 12, 31), QTime(23, 59, 58, 7));
        QTest::newRow("acentos") << "dsTitulo" << QVariant(acentos) << QVariant(acentos) << "WVARCHAR";
        QTest::newRow("fora do Latin-1") << "dsTitulo" << QVariant(foraDoLatin1) << QVariant(foraDoLatin1) << "WVARCHAR";
        QTest::newRow("fora do plano básico") << "dsTitulo" << QVariant(foraDoPlanoBasico) << QVariant(foraDoPlanoBasico)
                                               << "WVARCHAR";
        QTest::newRow("apóstrofo") << "dsTitulo" << QVariant(apostrofo) << QVariant(apostrofo) << "WVARCHAR";
        QTest::newRow("texto longo") << "dsMensagem" << QVariant(textoLongo()) << QVariant(textoLongo())
                                     << "WLONGVARCHAR";
        QTest::newRow("texto vazio") << "dsMensagem" << QVariant(QStringLiteral("")) << QVariant(QStringLiteral(""))
                                     << "WVARCHAR";
        QTest::newRow("texto nulo") << "dsMensagem" << QVariant(QMetaType::fromType<QString>())
                                    << QVariant(QMetaType::fromType<QString>()) << "WVARCHAR";
        QTest::newRow("data e hora") << "dtCadastro" << QVariant(momento) << QVariant(momento) << "TIMESTAMP";
        QTest::newRow("só a data") << "dtCadastro" << QVariant(QDate(2025, 1, 1))
                                   << QVariant(QDateTime(QDate(2025, 1, 1), QTime(0, 0))) << "DATE";
        QTest::newRow("data nula") << "dtCadastro" << QVariant(QMetaType::fromType<QDateTime>())
                                   << QVariant(QMetaType::fromType<QDateTime>()) << "TIMESTAMP";
        QTest::newRow("sim") << "flAtiva" << QVariant(true) << QVariant(true) << "BIT";
        QTest::newRow("não") << "flAtiva" << QVariant(false) << QVariant(false) << "BIT";
        QTest::newRow("inteiro") << "nnTipoMensagem" << QVariant(3) << QVariant(3) << "INTEGER";
    }

    void valorIdaEVolta()
    {
        QFETCH(QString, coluna);
        QFETCH(QVariant, valor);
        QFETCH(QVariant, esperado);
        QFETCH(QString, tipo);
        TAmbienteTeste amb({.demo = false});
        QVERIFY(conectaPeloOdbc(amb));
        TConsulta ins(QStringLiteral("INSERT INTO tbgMensagem (idMensagem, dsTitulo) VALUES (7, 'título')"));
        ins.executa();
        const qint64 marca = marcaTrace();
        TConsulta upd(QStringLiteral("UPDATE tbgMensagem SET %1 = :valor WHERE idMensagem = :id").arg(coluna));
        upd.bind(QStringLiteral("valor"), valor).bind(QStringLiteral("id"), 7);
        upd.executa();
        QCOMPARE(upd.linhasAfetadas(), 1);
        QCOMPARE(tiposVinculados(m_trace, marca), (QStringList{tipo, QStringLiteral("INTEGER")}));

        TConsulta q(QStringLiteral("SELECT %1 FROM tbgMensagem WHERE idMensagem = 7").arg(coluna));
        q.abre();
        QVERIFY(q.proximo());
        const QVariant lido = q.valor(coluna);
        QCOMPARE(lido.isNull(), esperado.isNull());
        // A null text comes back from QODBC as an untyped null; other nulls keep their type.
        if (esperado.isNull() && esperado.typeId() == QMetaType::QString)
            QCOMPARE(lido.toString(), QString());
        else if (esperado.typeId() == QMetaType::Bool)
            QCOMPARE(lido.toBool(), esperado.toBool());
        else
            QCOMPARE(lido, esperado);
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM tbgMensagem")).toInt(), 1);
    }

    // Texts found by a bound value; one name used twice becomes two positional
    // markers with the same value.
    void buscaPorTextoVinculado()
    {
        TAmbienteTeste amb({.demo = false});
        QVERIFY(conectaPeloOdbc(amb));
        const QStringList nomes{QStringLiteral("Região Nordeste"), QStringLiteral("Região Sul 😀"),
                                QStringLiteral("Σ Região Ωmega")};
        for (const QString &n : nomes) {
            TConsulta ins(QStringLiteral("INSERT INTO tbgRegional (nmRegional) VALUES (:n)"));
            ins.bind(QStringLiteral("n"), n).executa();
        }
        TConsulta q(QStringLiteral("SELECT idRegional, nmRegional || ' / ' || :sufixo AS rotulo FROM tbgRegional "
                                   "WHERE nmRegional = :nome OR nmRegional LIKE :padrao || :sufixo ORDER BY idRegional"));
        q.bind(QStringLiteral("nome"), nomes.at(1))
            .bind(QStringLiteral("padrao"), QStringLiteral("Σ%"))
            .bind(QStringLiteral("sufixo"), QStringLiteral("Ωmega"));
        q.abre();
        QStringList rotulos;
        while (q.proximo())
            rotulos << q.valor(QStringLiteral("rotulo")).toString();
        QCOMPARE(rotulos, (QStringList{QStringLiteral("Região Sul 😀 / Ωmega"), QStringLiteral("Σ Região Ωmega / Ωmega")}));
    }

    // A procedure through the ODBC batch: outputs and inputs declared mixed,
    // bound as outputs first and inputs after, each with its own type even
    // when null; the outputs come back from the batch's row by name.
    void procedimentoPeloOdbc()
    {
        TAmbienteTeste amb({.demo = false});
        QVERIFY(conectaPeloOdbc(amb));
        amb.dm().defineTextoProcedimento([](const TProcedimento &p) {
            return equivalente(p, QStringLiteral(
                "INSERT INTO tbgMensagem (dsTitulo, dsMensagem, dtCadastro, nnTipoMensagem, dtInicioCirculacao, "
                "dtFimCirculacao, flAtiva) "
                "SELECT dsTitulo, dsMensagem, dtCadastro, nnTipoMensagem, dtInicioCirculacao, dtFimCirculacao, flAtiva "
                "FROM ent RETURNING idMensagem, dtCadastro, dtInicioCirculacao, dtFimCirculacao, flAtiva, "
                "1 AS Retorno"));
        });
        const QString titulo = QStringLiteral("Atenção: reunião às 14h — Δ 日本 😀");
        const QDateTime cadastro(QDate(2024, 12, 31), QTime(23, 59, 58, 7));
        TProcedimento sp(QStringLiteral("SPItbgMensagem"));
        sp.param(QStringLiteral("idMensagem"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
            .param(QStringLiteral("dsTitulo"), titulo)
            .param(QStringLiteral("dtCadastro"), cadastro, TProcedimento::EntradaSaida)
            .param(QStringLiteral("dsMensagem"), textoLongo())
            .param(QStringLiteral("nnTipoMensagem"), 2)
            .param(QStringLiteral("dtInicioCirculacao"), QDate(2025, 1, 1), TProcedimento::EntradaSaida)
            .param(QStringLiteral("dtFimCirculacao"), QMetaType::QDateTime, QVariant(), TProcedimento::EntradaSaida)
            .param(QStringLiteral("flAtiva"), false, TProcedimento::EntradaSaida);
        const qint64 marca = marcaTrace();
        sp.executa();
        // idMensagem, dtCadastro, dtInicioCirculacao, dtFimCirculacao, flAtiva, Retorno; dsTitulo, dsMensagem, nnTipoMensagem
        QCOMPARE(tiposVinculados(m_trace, marca),
                 (QStringList{"INTEGER", "TIMESTAMP", "DATE", "TIMESTAMP", "BIT", "INTEGER", "WVARCHAR", "WLONGVARCHAR",
                              "INTEGER"}));
        QCOMPARE(sp.retorno(), 1);
        const int id = sp.valor(QStringLiteral("idMensagem")).toInt();
        QVERIFY(id > 0);
        QCOMPARE(sp.valor(QStringLiteral("dtCadastro")), QVariant(cadastro));
        QCOMPARE(sp.valor(QStringLiteral("dtInicioCirculacao")), QVariant(QDateTime(QDate(2025, 1, 1), QTime(0, 0))));
        QVERIFY(sp.valor(QStringLiteral("dtFimCirculacao")).isNull());
        QCOMPARE(sp.valor(QStringLiteral("flAtiva")).toBool(), false);

        // Every value landed in its own column.
        TConsulta q(QStringLiteral("SELECT dsTitulo, dsMensagem, dtCadastro, nnTipoMensagem, dtInicioCirculacao, "
                                   "dtFimCirculacao, flAtiva FROM tbgMensagem WHERE idMensagem = :id"));
        q.bind(QStringLiteral("id"), id).abre();
        QVERIFY(q.proximo());
        QCOMPARE(q.valor(QStringLiteral("dsTitulo")).toString(), titulo);
        QCOMPARE(q.valor(QStringLiteral("dsMensagem")).toString(), textoLongo());
        QCOMPARE(q.valor(QStringLiteral("dtCadastro")), QVariant(cadastro));
        QCOMPARE(q.valor(QStringLiteral("nnTipoMensagem")).toInt(), 2);
        QCOMPARE(q.valor(QStringLiteral("dtInicioCirculacao")), QVariant(QDateTime(QDate(2025, 1, 1), QTime(0, 0))));
        QVERIFY(q.valor(QStringLiteral("dtFimCirculacao")).isNull());
        QCOMPARE(q.valor(QStringLiteral("flAtiva")).toBool(), false);
        QVERIFY(!q.proximo());

        // The same call again, as a record form does after clearing the
        // outputs: a new row, the outputs of this call.
        for (const auto &par : sp.parametros())
            if (par.direcao != TProcedimento::Entrada)
                sp.defineValor(par.nome, QVariant());
        sp.param(QStringLiteral("flAtiva"), QMetaType::Bool, true, TProcedimento::EntradaSaida);
        sp.executa();
        QCOMPARE(sp.valor(QStringLiteral("idMensagem")).toInt(), id + 1);
        QVERIFY(sp.valor(QStringLiteral("dtCadastro")).isNull());
        QCOMPARE(sp.valor(QStringLiteral("flAtiva")).toBool(), true);
        QCOMPARE(sp.retorno(), 1);
    }

    // A write the server refuses (here a not-null rule) is a rejected write,
    // as on the embedded backend: @Retorno -1 and the reason in Portuguese,
    // never the driver's text; nothing was written and the connection goes on.
    void recusaDoLoteEmPortugues()
    {
        TAmbienteTeste amb({.demo = false});
        QVERIFY(conectaPeloOdbc(amb));
        amb.dm().defineTextoProcedimento([](const TProcedimento &p) {
            return equivalente(p, QStringLiteral("INSERT INTO tbgRegional (nmRegional) SELECT nmRegional FROM ent "
                                                 "RETURNING idRegional, 1 AS Retorno"));
        });
        TProcedimento sp(QStringLiteral("SPItbgRegional"));
        sp.param(QStringLiteral("idRegional"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida);
        sp.param(QStringLiteral("nmRegional"), QMetaType::QString, QVariant());
        sp.executa();
        QCOMPARE(sp.retorno(), -1);
        QCOMPARE(sp.mensagemRejeicao(), QStringLiteral("Um campo obrigatório não foi preenchido em regionais."));
        sp.param(QStringLiteral("nmRegional"), QStringLiteral("Centro-Oeste"));
        sp.executa();
        QCOMPARE(sp.retorno(), 1);
        QCOMPARE(amb.valor(QStringLiteral("SELECT nmRegional FROM tbgRegional")), QVariant(QStringLiteral("Centro-Oeste")));
        // A statement of the program's own, refused the same way.
        TConsulta q(QStringLiteral("INSERT INTO tbgRegional (idRegional, nmRegional) VALUES (:id, 'Outra')"));
        q.bind(QStringLiteral("id"), sp.valor(QStringLiteral("idRegional")));
        try {
            q.executa();
            QFAIL("sem erro");
        } catch (const ErroBanco &e) {
            QCOMPARE(e.mensagem(), QStringLiteral("Já existe um registro com estes dados em regionais."));
        }
    }

    // Any other failure of the batch raises ErroBanco with the driver's text
    // and the statement.
    void erroDoLotePassaAdiante()
    {
        TAmbienteTeste amb({.demo = false});
        QVERIFY(conectaPeloOdbc(amb));
        amb.dm().defineTextoProcedimento([](const TProcedimento &p) {
            return equivalente(p, QStringLiteral("INSERT INTO tbgRegional (nmRegional) SELECT nmRegional FROM ent "
                                                 "RETURNING idRegional, abs(-9223372036854775807 - 1) AS Retorno"));
        });
        TProcedimento sp(QStringLiteral("SPItbgRegional"));
        sp.param(QStringLiteral("idRegional"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida);
        sp.param(QStringLiteral("nmRegional"), QStringLiteral("Proibida"));
        try {
            sp.executa();
            QFAIL("sem erro");
        } catch (const ErroBanco &e) {
            QVERIFY2(e.mensagem().contains(QStringLiteral("integer overflow")), qPrintable(e.mensagem()));
            QVERIFY(e.sql().startsWith(QStringLiteral("WITH ent(idRegional, Retorno, nmRegional)")));
        }
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM tbgRegional")).toInt(), 0);
    }

    // A protocol placed in a sprint (added, imported, or given its first
    // responsible) is numbered by the program, which binds the number: the
    // server's procedures here store what they are sent and number nothing.
    void prioridadeVaiAoServidor()
    {
        TAmbienteTeste amb({.demo = true});
        FixtureSprint(amb);
        // Already planned, so placing them writes only the sprint rows.
        amb.sql(QStringLiteral("UPDATE proProtocolo SET idStatusProducao = 3 WHERE idProtocolo BETWEEN 9001 AND 9006"));
        PoeNoSprint(amb, 9001, 901, 3, 4); // paulo's highest in sprint 901
        const int origem = PoeNoSprint(amb, 9005, 902, 3, 1);
        QVERIFY(conectaPeloOdbc(amb));
        // The program's own statements in the embedded engine's words (the
        // locking read included), still bound through ODBC.
        amb.dm().defineTextoConsulta([](const QString &sql) { return TDialeto().traduz(sql); });
        amb.dm().defineTextoProcedimento([](const TProcedimento &p) {
            if (p.nome() == QLatin1String("SPIproProtocoloSprint"))
                return equivalente(p, QStringLiteral(
                    "INSERT INTO proProtocoloSprint (idProtocolo, idSprint, idUsuarioResponsavel, nrPrioridade, "
                    "nrProgresso, dtPrevisao, dtEntrega, dsObservacoes, idDepartamento, idUsuarioInseriu) "
                    "SELECT idProtocolo, idSprint, idUsuarioResponsavel, nrPrioridade, nrProgresso, dtPrevisao, "
                    "dtEntrega, dsObservacoes, idDepartamento, idUsuarioInseriu FROM ent "
                    "RETURNING idProtocoloSprint, 1 AS Retorno"));
            if (p.nome() == QLatin1String("SPUproProtocoloSprint"))
                return equivalente(p, QStringLiteral(
                    "UPDATE proProtocoloSprint SET idUsuarioResponsavel = (SELECT idUsuarioResponsavel FROM ent), "
                    "nrPrioridade = (SELECT nrPrioridade FROM ent) "
                    "WHERE idProtocoloSprint = (SELECT idProtocoloSprint FROM ent) RETURNING 1 AS Retorno"));
            return TDMPai::textoExecSqlServer(p);
        });
        using namespace ServicosSprint;
        auto prioridade = [&](int protocolo) {
            return amb.valor(QStringLiteral("SELECT IFNULL(nrPrioridade, 'nula') FROM proProtocoloSprint "
                                            "WHERE idSprint = 901 AND idProtocolo = %1").arg(protocolo)).toString();
        };
        ResultadoInclusao r;
        try {
            r = AdicionaProtocolos(901, {9002, 9003}, 3, 1);
        } catch (const ErroBanco &e) {
            QFAIL(qPrintable(e.mensagem() + u'\n' + e.sql()));
        }
        QCOMPARE(r.incluidos.size(), 2);
        QCOMPARE(prioridade(9002), QStringLiteral("5"));
        QCOMPARE(prioridade(9003), QStringLiteral("6"));
        const int semResponsavel = AdicionaProtocolos(901, {9004}, 0, 1).incluidos.value(0);
        QCOMPARE(prioridade(9004), QStringLiteral("1"));
        AlteracaoProtocoloSprint a;
        a.idProtocoloSprint = semResponsavel;
        a.idUsuarioResponsavel = 3;
        a.nrPrioridade = 1; // typed, but the row had no responsible
        AlteraProtocoloSprint(a);
        QCOMPARE(prioridade(9004), QStringLiteral("7"));
        QCOMPARE(ImportaProtocolos(901, {origem}).incluidos.size(), 1);
        QCOMPARE(prioridade(9005), QStringLiteral("8"));
    }

    // Transactions on the ODBC connection: undone unless confirmed.
    void transacaoPeloOdbc()
    {
        TAmbienteTeste amb({.demo = false});
        QVERIFY(conectaPeloOdbc(amb));
        auto insere = [](const QString &nome) {
            TConsulta q(QStringLiteral("INSERT INTO tbgRegional (nmRegional) VALUES (:n)"));
            q.bind(QStringLiteral("n"), nome).executa();
        };
        {
            TTransacao t;
            insere(QStringLiteral("Desfeita"));
        }
        {
            TTransacao t;
            insere(QStringLiteral("Confirmada"));
            t.confirma();
        }
        QCOMPARE(amb.valor(QStringLiteral("SELECT group_concat(nmRegional) FROM tbgRegional")),
                 QVariant(QStringLiteral("Confirmada")));
    }

    // A list reading a long result holds the server's connection: before
    // another statement runs there, the list reads its rows to the end.
    void listaLongaLiberaAConexao()
    {
        TAmbienteTeste amb({.demo = false});
        QVERIFY(conectaPeloOdbc(amb));
        const int total = 200000;
        TConsulta q(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                   "SELECT i AS id, 'linha ' || i AS nome FROM n")
                        .arg(total));
        q.abre();
        TGradeDados g;
        g.carrega(q);
        QVERIFY(g.lendo());
        TConsulta outra(QStringLiteral("SELECT COUNT(*) AS n FROM tbgRegional"));
        outra.abre();
        QVERIFY(!g.lendo());
        QCOMPARE(g.linhas(), total);
        QVERIFY(!g.modelo()->interrompida());
        QVERIFY(outra.proximo());
        QCOMPARE(g.modelo()->valor(total - 1, QStringLiteral("nome")).toString(), QStringLiteral("linha %1").arg(total));
    }

    // A server that accepts the connection and never answers: the login
    // runs in a worker thread while the caller's event loop goes on; the
    // driver's own login time-out ends it, the wait's limit ends it if the
    // driver does not, and cancelling ends it at once. The connection stays
    // closed each time, with the reason in Portuguese.
    void servidorQueNaoResponde()
    {
        const QString freeTds = DriverOdbc(QStringLiteral("libtdsodbc.so"));
        QVERIFY2(!freeTds.isEmpty(), "driver ODBC FreeTDS ausente (pacote tdsodbc)");
        TAmbienteTeste amb({.demo = false});
        TServidorMudo mudo;
        QVERIFY(mudo.ativo());
        TConfigConexao c;
        c.motor = TDialeto::Motor::SqlServer;
        c.driverOdbc = freeTds;
        c.servidor = QStringLiteral("127.0.0.1,%1").arg(mudo.porta());
        c.database = QStringLiteral("doRozerozovoz");
        c.usuario = QStringLiteral("conta");
        c.senha = QStringLiteral("segredo");
        c.tempoLimiteLogin = 1;
        int batidas = 0;
        QTimer relogio;
        QObject::connect(&relogio, &QTimer::timeout, [&batidas] { ++batidas; });
        relogio.start(20);
        const struct {
            const char *nome;
            int tempoLogin, esperaMs, cancelaEmMs;
            const char *inicioErro;
            int ateMs;
        } casos[] = {
            {"tempo do driver", 1, -1, -1, "Não foi possível conectar ao servidor 127.0.0.1,", 4000},
            {"limite da espera", 3, 600, -1, "O servidor 127.0.0.1,", 2500},
            {"cancelada", 3, -1, 300, "A conexão com o servidor 127.0.0.1,", 2000},
        };
        for (const auto &caso : casos) {
            c.tempoLimiteLogin = caso.tempoLogin;
            amb.dm().defineEsperaServidorMs(caso.esperaMs);
            if (caso.cancelaEmMs >= 0)
                QTimer::singleShot(caso.cancelaEmMs, &amb.dm(), [&amb] {
                    QVERIFY(amb.dm().conectando());
                    amb.dm().cancelaConexao();
                });
            batidas = 0;
            QString erro;
            QElapsedTimer t;
            t.start();
            QVERIFY2(!amb.dm().conecta(c, &erro), caso.nome);
            const qint64 ms = t.elapsed();
            QVERIFY2(ms < caso.ateMs, qPrintable(QStringLiteral("%1: %2 ms").arg(caso.nome).arg(ms)));
            QVERIFY2(erro.startsWith(QString::fromUtf8(caso.inicioErro)), qPrintable(caso.nome + QStringLiteral(": ") + erro));
            QVERIFY(!erro.contains(QStringLiteral("segredo")));
            QVERIFY2(batidas >= int(ms / 20) / 3, qPrintable(QStringLiteral("%1: %2 batidas em %3 ms").arg(caso.nome).arg(batidas).arg(ms)));
            QVERIFY(!amb.dm().conectado());
            QVERIFY(!amb.dm().conectando());
        }
        QVERIFY(mudo.conexoes() >= 3);
        // A fixed protocol version: one connection a login, not one per version tried.
        const QString texto = TDMPai::textoConexaoOdbc(c);
        QVERIFY2(texto.contains(QStringLiteral(";TDS_Version=7.4")), qPrintable(texto));
        amb.dm().defineEsperaServidorMs(-1);
    }
};

QTEST_MAIN(TstOdbc)
#include "tst_odbc.moc"
