#include "ambiente.h"

#include "data/registrosql.h"

#include "app/aplicacao.h"
#include "app/ganchos.h"
#include "data/consulta.h"
#include "data/embedded/bancoembutido.h"
#include "data/erros.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <QTimer>

TAmbienteTeste::TAmbienteTeste() : TAmbienteTeste(Opcoes{}) {}

TAmbienteTeste::TAmbienteTeste(Opcoes opcoes)
{
    ConfiguraIdioma(); // as the program starts: locale and Qt's own texts in Portuguese
    qputenv("XDG_CONFIG_HOME", (m_dir.path() + QStringLiteral("/home-config")).toUtf8());
    qputenv("XDG_CONFIG_DIRS", (m_dir.path() + QStringLiteral("/etc-xdg")).toUtf8());
    qputenv("XDG_DATA_HOME", (m_dir.path() + QStringLiteral("/home-data")).toUtf8());
    static bool registrado = false;
    if (!registrado) {
        registrado = true;
        RegistraModulos();
    }
    m_dm = std::make_unique<TDM>();
    auto servicos = std::make_unique<TServicosTeste>();
    m_servicos = servicos.get();
    m_sessao = std::make_unique<TLocal>(std::move(servicos));
    // A connection the test makes later through the session follows the option too.
    m_sessao->DadosDemo = opcoes.demo;
    if (opcoes.conectar) {
        QString erro;
        m_dm->defineRelogio(&m_sessao->relogio());
        TConfigConexao c = m_sessao->ConfigConexao();
        c.dadosIniciais = opcoes.demo            ? TDadosIniciais::Demo
                          : opcoes.administrador ? TDadosIniciais::Administrador
                                                 : TDadosIniciais::Nenhum;
        c.duravel = false; // a throw-away database: no disk syncs
        c.criacao = TCriacaoBanco::Permitida;
        if (!m_dm->conecta(c, &erro))
            qFatal("banco embutido: %s", qPrintable(erro));
    }
}

TAmbienteTeste::~TAmbienteTeste()
{
    // Windows left open by a test go before the session they point at.
    // Top-level widgets with a parent (combo-box popups, owned dialogs) go
    // with their parent; one deletion may take others with it.
    QList<QPointer<QWidget>> janelas;
    for (QWidget *w : QApplication::topLevelWidgets())
        janelas << w;
    for (const QPointer<QWidget> &w : std::as_const(janelas))
        if (w && !w->parentWidget())
            delete w.data();
    m_sessao.reset();
    m_dm.reset();
}

void TAmbienteTeste::sql(const QString &script)
{
    TBancoEmbutido::executaScript(m_dm->banco(), script);
}

QVariant TAmbienteTeste::valor(const QString &sql, const QVariantMap &valores)
{
    // The test's own reading, in the embedded engine's dialect: not one of
    // the program's statements.
    const RegistroSql::TPausa pausa;
    TConsulta q(sql);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bind(it.key(), it.value());
    q.abre();
    return q.proximo() ? q.valor(0) : QVariant();
}

void TAmbienteTeste::logaComo(const QString &login)
{
    TConsulta q(QStringLiteral("SELECT U.idPessoa, U.nmLogin, U.idFilial, U.idDepartamento, P.nmPessoa "
                               "FROM segUsuario U JOIN tbgPessoa P ON P.idPessoa = U.idPessoa "
                               "WHERE U.nmLogin = :login"));
    q.bind(QStringLiteral("login"), login);
    q.abre();
    if (!q.proximo())
        qFatal("logaComo: login desconhecido %s", qPrintable(login));
    TLocal &s = *m_sessao;
    s.nmLogin = q.valor(QStringLiteral("nmLogin")).toString();
    s.idUsuario = q.valor(QStringLiteral("idPessoa")).toInt();
    s.Nome = q.valor(QStringLiteral("nmPessoa")).toString().trimmed();
    s.idFilialUsuario = s.idLocal = q.valor(QStringLiteral("idFilial")).toInt();
    s.idDepartamento = q.valor(QStringLiteral("idDepartamento")).toInt();
    s.Logado = true;
    s.SelecionaOperacoes();
}

void AoAbrirModal(std::function<void(QWidget *)> acao)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, acao]() {
        if (QWidget *w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            QPointer<QWidget> janela(w);
            acao(w);
            // A check that failed inside the action returned early: close the
            // window so the test ends with its failure instead of hanging.
            if (QTest::currentTestFailed() && janela && janela->isVisible()) {
                if (auto *d = qobject_cast<QDialog *>(janela.data()))
                    d->reject();
                else
                    janela->close();
            }
        }
    });
    timer->start();
}

QString PastaFonte()
{
    return QStringLiteral(VELTO_FONTE);
}

QString DriverOdbc(const QString &arquivo)
{
    QStringList candidatos{QStringLiteral("/usr/lib/odbc/") + arquivo};
    for (const QString &pasta : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        candidatos << QStringLiteral("/usr/lib/%1/odbc/%2").arg(pasta, arquivo);
    for (const QString &c : std::as_const(candidatos))
        if (QFileInfo::exists(c))
            return c;
    return {};
}

QStringList CodigosDoPrograma()
{
    QStringList l;
    for (int i = 114000001; i <= 114000012; ++i)
        l << QString::number(i);
    for (int i = 103027001; i <= 103027024; ++i)
        l << QString::number(i);
    for (int i = 105012101; i <= 105012107; ++i)
        l << QString::number(i);
    l << QStringLiteral("109000162");
    return l;
}
