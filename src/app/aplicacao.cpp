#include "app/aplicacao.h"

#include "data/erros.h"
#include "ui/simples.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QStringList CatalogosTraducaoQt()
{
    // qtbase holds the texts of the widgets, dialogs and print support the
    // program uses. scripts/check-deps (runtime) checks the same files.
    return {QStringLiteral("qtbase")};
}

bool ConfiguraIdioma()
{
    const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(ptBR);
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    static const QString Nome = QStringLiteral("velto-traducao-qt");
    if (!app->findChildren<QTranslator *>(Nome, Qt::FindDirectChildrenOnly).isEmpty())
        return true;
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool todos = true;
    for (const QString &catalogo : CatalogosTraducaoQt()) {
        auto *t = new QTranslator(app);
        if (t->load(ptBR, catalogo, QStringLiteral("_"), pasta) && QCoreApplication::installTranslator(t)) {
            t->setObjectName(Nome);
        } else {
            delete t;
            todos = false;
        }
    }
    return todos;
}

TAplicacao::TAplicacao(int &argc, char **argv) : QApplication(argc, argv) {}

bool TAplicacao::notify(QObject *receptor, QEvent *evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception &erro) {
        AppException(erro);
    } catch (...) {
        AppException(QStringLiteral("Erro desconhecido."));
    }
    return false;
}

QString TAplicacao::MensagemDe(const std::exception &erro)
{
    if (const auto *v = dynamic_cast<const ErroVelto *>(&erro))
        return v->mensagem();
    return QString::fromUtf8(erro.what());
}

void TAplicacao::AppException(const std::exception &erro)
{
    AppException(MensagemDe(erro));
}

void TAplicacao::AppException(const QString &mensagem)
{
    TfrmSimples::mostraErroInesperado(mensagem);
}
