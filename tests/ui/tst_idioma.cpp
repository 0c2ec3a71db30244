// Qt's own dialogs speak Portuguese: the start-up loads Qt's pt_BR
// translations, and the file and folder dialogs of the real services are Qt's
// widget dialogs, which those translations reach (never the desktop's).
#include "ambiente.h"

#include "app/aplicacao.h"
#include "ui/servicosreais.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// The texts of a dialog's buttons and labels, without accelerator marks.
QStringList textos(QWidget *w)
{
    QStringList r;
    for (const QPushButton *b : w->findChildren<QPushButton *>())
        if (!b->text().isEmpty())
            r << b->text().remove(u'&');
    for (const QLabel *l : w->findChildren<QLabel *>())
        if (!l->text().isEmpty())
            r << l->text().remove(u'&');
    return r;
}

} // namespace

class TstIdioma : public QObject {
    Q_OBJECT
private slots:
    void traducoesDoQtCarregadas()
    {
        TAmbienteTeste amb({.conectar = false});
        QVERIFY2(ConfiguraIdioma(), "traduções do Qt (pacote qt6-translations-l10n) não encontradas");
        QCOMPARE(QLocale().name(), QStringLiteral("pt_BR"));
        // Once per application object, however often it is called.
        QVERIFY(ConfiguraIdioma());
        QCOMPARE(qApp->findChildren<QTranslator *>(QString(), Qt::FindDirectChildrenOnly).size(),
                 CatalogosTraducaoQt().size() + 1); // and the texts the catalogues lack
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
        // The file dialogs' type column, which the system's catalogue lacks.
        QCOMPARE(QFileIconProvider().type(QFileInfo(QDir::tempPath())), QStringLiteral("Pasta"));
    }

    void dialogosDeArquivo_data()
    {
        QTest::addColumn<QString>("servico");
        QTest::addColumn<QStringList>("esperados");
        const QString procurar = QStringLiteral("Procurar em:");
        QTest::newRow("abrir arquivo") << "abrirArquivo"
                                       << QStringList{"Abrir", "Cancelar", procurar, "Nome do arquivo:", "Arquivos do tipo:"};
        QTest::newRow("abrir arquivos") << "abrirArquivos" << QStringList{"Abrir", "Cancelar", procurar};
        QTest::newRow("salvar arquivo") << "salvarArquivo" << QStringList{"Salvar", "Cancelar", procurar};
        QTest::newRow("escolher pasta") << "escolherPasta" << QStringList{"Escolher", "Cancelar", procurar, "Pasta:"};
    }

    void dialogosDeArquivo()
    {
        QFETCH(QString, servico);
        QFETCH(QStringList, esperados);
        TAmbienteTeste amb({.conectar = false});
        bool viuDialogoQt = false;
        QStringList vistos;
        AoAbrirModal([&](QWidget *w) {
            auto *d = qobject_cast<QFileDialog *>(w);
            viuDialogoQt = d && d->testOption(QFileDialog::DontUseNativeDialog);
            vistos = textos(w);
            // With VELTO_CAPTURA set, the dialog is saved as a picture there.
            if (const QString pasta = qEnvironmentVariable("VELTO_CAPTURA"); !pasta.isEmpty())
                w->grab().save(QDir(pasta).filePath(QStringLiteral("idioma_%1.png").arg(servico)));
            qobject_cast<QDialog *>(w)->reject();
        });
        TServicosReais s;
        const QString pasta = amb.pasta();
        QString escolhido;
        if (servico == u"abrirArquivo")
            escolhido = s.abrirArquivo(QStringLiteral("Anexar arquivo"), pasta, QStringLiteral("Todos (*.*)"));
        else if (servico == u"abrirArquivos")
            escolhido = s.abrirArquivos(QStringLiteral("Anexar arquivos"), pasta, QStringLiteral("Todos (*.*)")).join(u';');
        else if (servico == u"salvarArquivo")
            escolhido = s.salvarArquivo(QStringLiteral("Exportar PDF"), pasta + QStringLiteral("/a.pdf"),
                                        QStringLiteral("PDF (*.pdf)"));
        else
            escolhido = s.escolherPasta(QStringLiteral("Pasta de destino"), pasta);
        QVERIFY(viuDialogoQt);
        QVERIFY(escolhido.isEmpty());
        for (const QString &t : std::as_const(esperados))
            QVERIFY2(vistos.contains(t), qPrintable(t + QStringLiteral(" não está em: ") + vistos.join(u'|')));
        for (const char *ingles : {"Open", "Save", "Cancel", "Choose", "Look in:", "File name:"})
            QVERIFY2(!vistos.contains(QString::fromLatin1(ingles)), ingles);
    }
};

QTEST_MAIN(TstIdioma)
#include "tst_idioma.moc"
