#include "app/aplicacao.h"

#include "data/erros.h"
#include "ui/simples.h"

#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Texts Qt's widgets ask for that the Debian catalogue of Qt 6.4 lacks: the
// type column of the file dialogs (context QAbstractFileIconProvider, new in
// Qt 6). Installed before the catalogues, so a catalogue that has them wins.
class TTraducaoComplementar : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *contexto, const char *texto, const char *, int) const override
    {
        static const QHash<QByteArray, QString> textos{
            {"QAbstractFileIconProvider|Folder", QStringLiteral("Pasta")},
            {"QAbstractFileIconProvider|File Folder", QStringLiteral("Pasta de arquivos")},
            {"QAbstractFileIconProvider|Drive", QStringLiteral("Unidade")},
            {"QAbstractFileIconProvider|File", QStringLiteral("Arquivo")},
            {"QAbstractFileIconProvider|Shortcut", QStringLiteral("Atalho")},
            {"QAbstractFileIconProvider|Alias", QStringLiteral("Atalho")},
            {"QAbstractFileIconProvider|Unknown", QStringLiteral("Desconhecido")},
        };
        if (!contexto || !texto)
            return {};
        return textos.value(QByteArray(contexto) + '|' + texto);
    }
};

} // namespace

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
    // The translator installed last is asked first.
    auto *complementar = new TTraducaoComplementar(app);
    complementar->setObjectName(Nome);
    QCoreApplication::installTranslator(complementar);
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
