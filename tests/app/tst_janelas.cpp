// The window framework across every window the program opens by name: what
// the user typed survives the main frame's window handling, inserting clears
// only the record, the permissions close every tagged control, and windows
// open where they can be used.
#include "ambiente.h"

#include "app/aplicacao.h"
#include "sprints/cadsprint.h"
#include "activities/statusatividade.h"
#include "ui/cadsp.h"
#include "ui/cadspmestredetalhe.h"
#include "ui/dataedit.h"
#include "ui/fabrica.h"
#include "ui/gradedados.h"
#include "ui/permissoes.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QtTest>

namespace {

// The main frame of the tests: a main window whose MDI area is the session's.
struct TMoldura {
    QMainWindow janela;
    QMdiArea *area = new QMdiArea;

    // The main window of a 1024 x 768 screen, the smallest the program is used on.
    explicit TMoldura(TLocal &s, QSize tamanho = {1000, 680})
    {
        janela.setCentralWidget(area);
        janela.resize(tamanho);
        janela.move(0, 0);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        s.AreaMdi = area;
        s.JanelaPrincipal = &janela;
    }
    ~TMoldura() { area->closeAllSubWindows(); }

    QMdiSubWindow *abre(const QString &nome)
    {
        if (!RegistroJanelas::abre(nome))
            return nullptr;
        QCoreApplication::processEvents();
        return area->activeSubWindow();
    }
};

TfrmCad_SP *registroDe(QMdiSubWindow *sub)
{
    return sub ? qobject_cast<TfrmCad_SP *>(sub->widget()) : nullptr;
}

// The first field of the record the user can type into (a line that is not
// a date nor the editor inside a spin or combo box, or a text box).
QWidget *campoDigitavel(TfrmCad *f)
{
    for (QWidget *pagina : f->PaginasDeDados())
        for (QWidget *w : pagina->findChildren<QWidget *>()) {
            if (!w->isVisible() || !w->isEnabled())
                continue;
            if (auto *e = qobject_cast<QLineEdit *>(w)) {
                if (!e->isReadOnly() && e->inputMask().isEmpty() && !qobject_cast<TDataEdit *>(e)
                    && !qobject_cast<QAbstractSpinBox *>(e->parentWidget()) && !qobject_cast<QComboBox *>(e->parentWidget()))
                    return e;
            } else if (auto *t = qobject_cast<QPlainTextEdit *>(w)) {
                if (!t->isReadOnly())
                    return t;
            }
        }
    return nullptr;
}

QString textoDe(QWidget *campo)
{
    if (auto *e = qobject_cast<QLineEdit *>(campo))
        return e->text();
    return qobject_cast<QPlainTextEdit *>(campo)->toPlainText();
}

// What the list tab shows besides the list: the search and the filters.
QStringList estadoDaLista(TfrmCad_SP *f)
{
    QStringList estado{f->EdtTextoLocaliza->text(), QString::number(f->cmbLocalizaPor->currentIndex())};
    for (QCheckBox *c : f->tbsLista->findChildren<QCheckBox *>())
        estado << c->objectName() + u'=' + QString::number(c->isChecked());
    for (QComboBox *c : f->tbsLista->findChildren<QComboBox *>())
        estado << c->objectName() + u'=' + QString::number(c->currentIndex());
    return estado;
}

// Puts the register in change mode (insert when it lists nothing).
void editaPrimeiro(TfrmCad_SP *f)
{
    if (!f->dbg->vazia()) {
        f->dbg->selecionaLinha(0);
        f->tbtAltera->trigger();
    }
    if (f->Op != TOperacao::u)
        f->tbtInclui->trigger();
}

void processa()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

bool fechadoOuOculto(QObject *o, QWidget *janela)
{
    if (auto *a = qobject_cast<QAction *>(o))
        return !a->isEnabled() || !a->isVisible();
    auto *w = qobject_cast<QWidget *>(o);
    return w && (!w->isEnabled() || !w->isVisibleTo(janela));
}

QList<QObject *> marcados(QWidget *janela, int codigo)
{
    QList<QObject *> l;
    for (QObject *o : janela->findChildren<QObject *>())
        if ((qobject_cast<QAction *>(o) || qobject_cast<QWidget *>(o)) && OperacaoDe(o) == codigo)
            l << o;
    return l;
}

QString descreve(QObject *o)
{
    QString texto = o->objectName();
    if (auto *a = qobject_cast<QAction *>(o))
        texto += QStringLiteral(" \"") + a->text() + u'"';
    return texto + QStringLiteral(" (") + QString::number(OperacaoDe(o)) + u')';
}

void porJanela()
{
    QTest::addColumn<QString>("nome");
    for (const QString &nome : RegistroJanelas::nomes())
        QTest::newRow(qPrintable(nome)) << nome;
}

} // namespace

class TstJanelas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Every register of the menus is registered (the list is not empty by accident).
        TAmbienteTeste amb;
        QVERIFY(RegistroJanelas::nomes().size() >= 12);
    }

    // Maximise, restore, the "Janela" menu's cascade and tile, minimise and
    // switching windows (maximised too) keep the record being edited: mode,
    // page, the typed text, the list's search and filters, and the size.
    void edicaoSobreviveAoManejoDasJanelas_data() { porJanela(); }
    void edicaoSobreviveAoManejoDasJanelas()
    {
        QFETCH(QString, nome);
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        TMoldura m(amb.sessao());
        QMdiSubWindow *sub = m.abre(nome);
        TfrmCad_SP *f = registroDe(sub);
        if (!f)
            QSKIP("not a record form");
        editaPrimeiro(f);
        QVERIFY2(f->Op == TOperacao::u || f->Op == TOperacao::i, "neither change nor insert mode");
        QWidget *campo = campoDigitavel(f);
        QVERIFY2(campo, "no field to type into");
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_End);
        QTest::keyClicks(campo, QStringLiteral("Kx"));
        const QString digitado = textoDe(campo);
        QVERIFY(digitado.endsWith(QStringLiteral("Kx"), Qt::CaseInsensitive));
        const TOperacao modo = f->Op;
        const int pagina = f->PGC->currentIndex();
        auto *md = qobject_cast<TfrmCad_SPMestreDetalhe *>(f);
        const int paginaDados = md ? md->pgcDados->currentIndex() : -1;
        const QStringList lista = estadoDaLista(f);
        const QSize tamanho = sub->size();
        amb.servicos().limpa();

        auto confere = [&](const char *passo) {
            processa();
            const QByteArray onde = QByteArray(passo) + ": " + nome.toUtf8();
            QVERIFY2(f->Op == modo, onde.constData());
            QVERIFY2(f->PGC->currentIndex() == pagina, onde.constData());
            if (md)
                QVERIFY2(md->pgcDados->currentIndex() == paginaDados, onde.constData());
            QVERIFY2(textoDe(campo) == digitado, (onde + " text " + textoDe(campo).toUtf8()).constData());
            QVERIFY2(estadoDaLista(f) == lista, onde.constData());
            QVERIFY2(amb.servicos().textos().isEmpty(), (onde + " " + amb.servicos().textos().join('|').toUtf8()).constData());
        };

        sub->showMaximized();
        confere("maximise");
        sub->showNormal();
        confere("restore");
        QCOMPARE(sub->size(), tamanho);
        const QString outro = nome == QStringLiteral("TfrmCadStatusAtividade") ? QStringLiteral("TfrmCadSWOT")
                                                                              : QStringLiteral("TfrmCadStatusAtividade");
        QMdiSubWindow *outra = m.abre(outro);
        QVERIFY(outra && outra != sub);
        m.area->setActiveSubWindow(sub);
        confere("switch");
        outra->showMaximized();
        m.area->setActiveSubWindow(sub);
        confere("switch while maximised");
        m.area->setActiveSubWindow(outra);
        m.area->setActiveSubWindow(sub);
        sub->showNormal();
        confere("restore after switching");
        m.area->cascadeSubWindows();
        confere("cascade");
        m.area->tileSubWindows();
        confere("tile");
        sub->showMinimized();
        sub->showNormal();
        confere("minimise and restore");
    }

    // "Inclui" clears the record's fields, never the list tab's search and filters.
    void incluiLimpaSoORegistro_data() { porJanela(); }
    void incluiLimpaSoORegistro()
    {
        QFETCH(QString, nome);
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        TMoldura m(amb.sessao());
        TfrmCad_SP *f = registroDe(m.abre(nome));
        if (!f)
            QSKIP("not a record form");
        if (!f->tbtInclui->isVisible())
            QSKIP("the register inserts nothing");
        f->EdtTextoLocaliza->setText(QStringLiteral("abc"));
        for (QCheckBox *c : f->tbsLista->findChildren<QCheckBox *>())
            c->setChecked(!c->isChecked());
        processa();
        const QStringList lista = estadoDaLista(f);
        f->tbtInclui->trigger();
        processa();
        QCOMPARE(f->Op, TOperacao::i);
        QCOMPARE(estadoDaLista(f), lista);
    }

    // The data tab's lookup lists are filled when the tab is first shown and
    // kept: showing the record again on unchanged data rebuilds none of them
    // (a list of every objective is large), and the record's choices show.
    void listasDoRegistroMantidas_data() { porJanela(); }
    void listasDoRegistroMantidas()
    {
        QFETCH(QString, nome);
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        TMoldura m(amb.sessao());
        TfrmCad_SP *f = registroDe(m.abre(nome));
        if (!f)
            QSKIP("not a record form");
        if (f->dbg->vazia())
            QSKIP("the register lists nothing");
        f->dbg->selecionaLinha(0);
        f->PGC->setCurrentWidget(f->tbsDados);
        processa();
        QHash<QComboBox *, int> escolhidos;
        QStringList refeitas;
        QObject guarda;
        for (QWidget *pagina : f->PaginasDeDados())
            for (QComboBox *c : pagina->findChildren<QComboBox *>()) {
                escolhidos.insert(c, c->currentIndex());
                for (auto sinal : {&QAbstractItemModel::rowsRemoved, &QAbstractItemModel::rowsInserted})
                    connect(c->model(), sinal, &guarda, [c, &refeitas] { refeitas << c->objectName(); });
                connect(c->model(), &QAbstractItemModel::modelReset, &guarda, [c, &refeitas] { refeitas << c->objectName(); });
            }
        f->PGC->setCurrentWidget(f->tbsLista);
        f->PGC->setCurrentWidget(f->tbsDados);
        processa();
        refeitas.removeDuplicates();
        QVERIFY2(refeitas.isEmpty(), qPrintable(refeitas.join(u' ')));
        for (auto it = escolhidos.cbegin(); it != escolhidos.cend(); ++it)
            QVERIFY2(it.key()->currentIndex() == it.value(), qPrintable(it.key()->objectName()));
    }

    // A user denied an operation finds every control carrying its code
    // closed, on the window as it opens and on each page of a record shown.
    // Codes are carried the one way the walker reads.
    void operacaoNegadaFechaCadaControle_data() { porJanela(); }
    void operacaoNegadaFechaCadaControle()
    {
        QFETCH(QString, nome);
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        TLocal &s = amb.sessao();
        QSet<int> codigos;
        {
            TMoldura m(s);
            QMdiSubWindow *sub = m.abre(nome);
            QVERIFY(sub);
            for (QObject *o : sub->widget()->findChildren<QObject *>()) {
                for (const QByteArray &p : o->dynamicPropertyNames())
                    QVERIFY2(p == "tag" || p.toLower() != "tag",
                             qPrintable(QStringLiteral("%1 carries its code as \"%2\"")
                                            .arg(o->objectName(), QString::fromLatin1(p))));
                if (OperacaoDe(o) != 0)
                    codigos.insert(OperacaoDe(o));
            }
        }
        if (codigos.isEmpty())
            QSKIP("no tagged control");
        QList<int> ordem = codigos.values();
        std::sort(ordem.begin(), ordem.end());
        for (int codigo : std::as_const(ordem)) {
            s.Negacoes = {QString::number(codigo)};
            TMoldura m(s);
            QMdiSubWindow *sub = m.abre(nome);
            QVERIFY(sub);
            QWidget *janela = sub->widget();
            auto confere = [&](const QString &onde) {
                for (QObject *o : marcados(janela, codigo))
                    QVERIFY2(fechadoOuOculto(o, janela),
                             qPrintable(nome + u' ' + onde + QStringLiteral(": ") + descreve(o) + QStringLiteral(" is open")));
            };
            confere(QStringLiteral("opened"));
            TfrmCad_SP *f = registroDe(sub);
            if (!f || f->dbg->vazia())
                continue;
            f->dbg->selecionaLinha(0);
            f->dbgDblClick();
            processa();
            confere(QStringLiteral("record shown"));
            if (auto *md = qobject_cast<TfrmCad_SPMestreDetalhe *>(f))
                for (int i = 0; i < md->pgcDados->count(); ++i) {
                    if (!md->pgcDados->isTabVisible(i))
                        continue;
                    md->pgcDados->setCurrentIndex(i);
                    processa();
                    confere(QStringLiteral("page ") + md->pgcDados->tabText(i));
                }
        }
    }

    // ---- where windows open ----

    // A picker opens where its caller asked (its client origin, 25 px right).
    void seletorAbreOndeOChamadorPede()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        QPoint aberto;
        AoAbrirModal([&](QWidget *w) {
            aberto = w->frameGeometry().topLeft();
            w->close();
        });
        QPointer<TfrmCadStatusAtividade> seletor;
        CriaFormSP<TfrmCadStatusAtividade>(seletor, true, false, 40, 30);
        QCOMPARE(aberto, QPoint(40, 30));
    }

    // A dialog centred over a child of the main frame is centred over it on
    // the screen, maximised or not, and never leaves the screen near an edge.
    void dialogoSobreJanelaFilha_data()
    {
        QTest::addColumn<bool>("maximizada");
        QTest::addColumn<QPoint>("posicao");
        QTest::newRow("maximised") << true << QPoint(0, 0);
        QTest::newRow("in the middle") << false << QPoint(120, 60);
        QTest::newRow("near the right edge") << false << QPoint(600, 300);
    }
    void dialogoSobreJanelaFilha()
    {
        QFETCH(bool, maximizada);
        QFETCH(QPoint, posicao);
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        TMoldura m(amb.sessao(), {780, 560});
        m.janela.move(20, 20);
        QMdiSubWindow *sub = m.abre(QStringLiteral("TfrmCadStatusAtividade"));
        QVERIFY(sub);
        if (maximizada) {
            sub->showMaximized();
        } else {
            sub->resize(300, 200);
            sub->move(posicao);
        }
        processa();
        const QRect alvo = TfrmSimples::RetanguloNaTela(sub->widget());
        QCOMPARE(alvo.topLeft(), m.area->viewport()->mapToGlobal(sub->pos()));
        TfrmSimples dlg;
        dlg.resize(260, 160);
        dlg.centraliza(sub->widget());
        QRect aberto;
        AoAbrirModal([&](QWidget *w) {
            aberto = w->frameGeometry();
            w->close();
        });
        dlg.exec();
        const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(tela.contains(aberto), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(aberto.x()).arg(aberto.y()).arg(aberto.width()).arg(aberto.height())));
        if (tela.contains(QRect(QPoint(), aberto.size()).translated(alvo.center() - QPoint(130, 80))))
            QVERIFY((aberto.center() - alvo.center()).manhattanLength() <= 2);
    }

    // New child windows open wholly inside the area; one opened while
    // another is maximised is maximised in full; a window that sets its own
    // size at start-up keeps it (the sprint register: the area less 20 x 100).
    void janelasFilhasDentroDaArea()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        TMoldura m(amb.sessao());
        const QRect area(QPoint(0, 0), m.area->viewport()->size());
        for (const QString &nome : {QStringLiteral("TfrmCadStatusAtividade"), QStringLiteral("TfrmCadSWOT"),
                                    QStringLiteral("TfrmCadBrainStorm"), QStringLiteral("TfrmCadIndicador")}) {
            QMdiSubWindow *sub = m.abre(nome);
            QVERIFY(sub);
            QVERIFY2(area.contains(sub->geometry()), qPrintable(nome));
        }
        m.area->activeSubWindow()->showMaximized();
        QMdiSubWindow *nova = m.abre(QStringLiteral("TfrmCadObjetivo"));
        processa();
        QVERIFY(nova->isMaximized());
        QCOMPARE(nova->geometry(), area);
        // one that sizes itself, opened over a maximised one: maximised in
        // full, and its own size when restored
        QMdiSubWindow *maximizada = m.abre(QStringLiteral("TfrmCadSprint"));
        processa();
        QVERIFY(maximizada->isMaximized());
        QCOMPARE(maximizada->geometry(), area);
        maximizada->showNormal();
        processa();
        QCOMPARE(maximizada->size(), QSize(area.width() - 20, area.height() - 100));
        m.area->closeAllSubWindows();
        processa();
        QMdiSubWindow *sprint = m.abre(QStringLiteral("TfrmCadSprint"));
        QVERIFY(qobject_cast<TfrmCadSprint *>(sprint->widget()));
        QCOMPARE(sprint->size(), QSize(area.width() - 20, area.height() - 100));
        QVERIFY(area.contains(sprint->geometry()));
    }
};

int main(int argc, char *argv[])
{
    TAplicacao app(argc, argv);
    TstJanelas t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_janelas.moc"
