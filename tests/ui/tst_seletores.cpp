/*
 * Exercises two modal pickers against seeded branch and user tables. EscolherItensDoListView lists
 * the rows of a query and returns the checked or selected ones. The user finder
 * TfrmLocalizaUsuario filters users by login, name or branch as text is typed. Modal runs are
 * driven through AoAbrirModal, whose callback gets the opened dialog, inspects it and closes it
 * with clicks or keys so the blocking call can return. Messages the code shows are read back from
 * the environment's services, together with their icon.
 */
#include "ambiente.h"

#include "ui/escolheritens.h"
#include "ui/localizausuario.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Seed data shared by the tests: two branches of one company and five users. davi (Davi Silvestre)
// is inactive through dtInativo, and Érica Sílvia carries accented letters for the name filter.
const char *kUsuarios =
    "INSERT INTO tbgEmpresa (idEmpresa, nmFantasia) VALUES (1, 'Grupo');"
    "INSERT INTO tbgFilial (idFilial, nmFilial, idEmpresa) VALUES (1, 'Matriz', 1), (2, 'Filial Sul', 1);"
    "INSERT INTO tbgPessoa (idPessoa, nmPessoa) VALUES (1, 'Ana Silva'), (2, 'BRUNO SILVEIRA'), (3, 'Carla Souza'),"
    "  (4, 'Davi Silvestre'), (5, 'Érica Sílvia');"
    "INSERT INTO segUsuario (idPessoa, nmLogin, idFilial, dtInativo) VALUES"
    "  (1, 'ana', 1, NULL), (2, 'bruno', 2, NULL), (3, 'carla', 2, NULL),"
    "  (4, 'davi', 1, '2023-01-01 00:00:00.000'), (5, 'erica', 1, NULL);";

// Collects one column of every top-level row in display order, so a whole list can be compared in
// one QCOMPARE.
QStringList textos(const QTreeWidget *l, int coluna = 0)
{
    QStringList t;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        t << l->topLevelItem(i)->text(coluna);
    return t;
}

} // namespace

class TstSeletores : public QObject {
    Q_OBJECT
private slots:
    // --- item chooser ---

    void escolheComCaixas()
    {
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(kUsuarios));
        // resultado starts non-empty to show that chosen items are appended after what it already
        // held.
        QList<TItemEscolhido> resultado{{QStringLiteral("já estava"), 99}};
        // The callback receives the dialog opened by the call below. All checks and clicks happen
        // inside it, and the final OK is what lets EscolherItensDoListView return.
        AoAbrirModal([&](QWidget *w) {
            auto *f = qobject_cast<TfrmEscolherItens *>(w);
            QVERIFY(f);
            QCOMPARE(f->windowTitle(), QStringLiteral("Filiais"));
            QCOMPARE(f->lblTitulo->text(), QStringLiteral("Escolha as filiais"));
            QCOMPARE(f->lsvItens->headerItem()->text(0), QStringLiteral("Filial"));
            QCOMPARE(f->lsvItens->headerItem()->text(1), QStringLiteral("Empresa"));
            QCOMPARE(f->lsvItens->columnWidth(0), 200);
            QCOMPARE(f->lsvItens->columnWidth(1), 120);
            // The query's first column (the id) is not shown. The padded texts come out trimmed
            // and ordered by branch name.
            QCOMPARE(textos(f->lsvItens), QStringList({"Filial Sul", "Matriz"}));
            QCOMPARE(textos(f->lsvItens, 1), QStringList({"Grupo", "Grupo"}));
            // nothing checked: message, still open
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
            // OK with nothing checked shows an error-icon message and keeps the dialog open.
            QCOMPARE(amb.servicos().textos(),
                     QStringList{QStringLiteral("Para continuar é necessário marcar pelo menos um item da lista.")});
            QCOMPARE(amb.servicos().mensagens.first().icone, IServicos::Icone::Erro);
            QVERIFY(f->isVisible());
            // the list's focus mark goes to the first item
            QFocusEvent entra(QEvent::FocusIn);
            QApplication::sendEvent(f->lsvItens, &entra);
            // Focus puts the current-item mark on the first row without selecting it.
            QCOMPARE(f->lsvItens->currentItem(), f->lsvItens->topLevelItem(0));
            QVERIFY(f->lsvItens->selectedItems().isEmpty());
            // "Marcar todos" then OK
            QTest::mouseClick(f->chbMarcarTodos, Qt::LeftButton, {}, QPoint(5, f->chbMarcarTodos->height() / 2));
            QVERIFY(f->chbMarcarTodos->isChecked());
            QTest::mouseClick(f->chbMarcarTodos, Qt::LeftButton, {}, QPoint(5, f->chbMarcarTodos->height() / 2));
            QCOMPARE(f->lsvItens->topLevelItem(0)->checkState(0), Qt::Unchecked);
            QTest::mouseClick(f->chbMarcarTodos, Qt::LeftButton, {}, QPoint(5, f->chbMarcarTodos->height() / 2));
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
        });
        // Arguments are: title, caption, column headers, column widths, SQL whose first column is
        // the id, the result list, check-box mode, and the values bound to the query's :empresa.
        const bool ok = EscolherItensDoListView(
            QStringLiteral("Filiais"), QStringLiteral("Escolha as filiais"), {QStringLiteral("Filial"), QStringLiteral("Empresa")},
            {200, 120},
            QStringLiteral("SELECT F.idFilial, '  ' || F.nmFilial || ' ', E.nmFantasia || '  ' FROM tbgFilial F "
                           "JOIN tbgEmpresa E ON E.idEmpresa = F.idEmpresa WHERE F.idEmpresa = :empresa ORDER BY F.nmFilial"),
            resultado, true, {{QStringLiteral("empresa"), 1}});
        QVERIFY(ok);
        // Chosen items follow the list's order and pair the trimmed text with the id.
        QCOMPARE(resultado, QList<TItemEscolhido>({{QStringLiteral("já estava"), 99},
                                                    {QStringLiteral("Filial Sul"), 2},
                                                    {QStringLiteral("Matriz"), 1}}));
    }

    void escolheUmMarcado()
    {
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(kUsuarios));
        QList<TItemEscolhido> resultado;
        AoAbrirModal([&](QWidget *w) {
            auto *f = qobject_cast<TfrmEscolherItens *>(w);
            // Under ORDER BY idFilial, row 1 is Filial Sul (id 2); only checked rows are returned.
            f->lsvItens->topLevelItem(1)->setCheckState(0, Qt::Checked);
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
        });
        QVERIFY(EscolherItensDoListView(QStringLiteral("x"), QStringLiteral("y"), {QStringLiteral("Filial")}, {100},
                                        QStringLiteral("SELECT idFilial, nmFilial FROM tbgFilial ORDER BY idFilial"),
                                        resultado));
        QCOMPARE(resultado, QList<TItemEscolhido>({{QStringLiteral("Filial Sul"), 2}}));
    }

    void listaVaziaSoSaiPorEsc()
    {
        // No seed data here, so the query fills nothing and the list is empty.
        TAmbienteTeste amb({.demo = false});
        QList<TItemEscolhido> resultado;
        AoAbrirModal([&](QWidget *w) {
            auto *f = qobject_cast<TfrmEscolherItens *>(w);
            QCOMPARE(f->lsvItens->topLevelItemCount(), 0);
            // With an empty list, OK only shows a message. Esc is the one way out, and it makes
            // the call return false.
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
            QVERIFY(f->isVisible());
            QTest::keyClick(f->lsvItens, Qt::Key_Escape);
        });
        QVERIFY(!EscolherItensDoListView(QStringLiteral("x"), QStringLiteral("y"), {QStringLiteral("Filial")}, {100},
                                         QStringLiteral("SELECT idFilial, nmFilial FROM tbgFilial"), resultado));
        QVERIFY(resultado.isEmpty());
        // Exactly one message was shown: the one from OK.
        QCOMPARE(amb.servicos().textos().size(), 1);
    }

    void semCaixasEscolheOSelecionado()
    {
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(kUsuarios));
        QList<TItemEscolhido> resultado;
        AoAbrirModal([&](QWidget *w) {
            auto *f = qobject_cast<TfrmEscolherItens *>(w);
            QVERIFY(!f->chbMarcarTodos->isVisible());
            QCOMPARE(f->lsvItens->topLevelItem(0)->data(0, Qt::CheckStateRole), QVariant());
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
            // Without check boxes, OK needs a selected row and says so in its own message.
            QCOMPARE(amb.servicos().ultimaMensagem(),
                     QStringLiteral("Para continuar é necessário selecionar um item da lista."));
            f->lsvItens->topLevelItem(1)->setSelected(true);
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
        });
        QVERIFY(EscolherItensDoListView(QStringLiteral("x"), QStringLiteral("y"), {QStringLiteral("Filial")}, {100},
                                        QStringLiteral("SELECT idFilial, nmFilial FROM tbgFilial ORDER BY idFilial"),
                                        resultado, false));
        QCOMPARE(resultado, QList<TItemEscolhido>({{QStringLiteral("Filial Sul"), 2}}));
    }

    // --- user finder ---

    void filtra_data()
    {
        // criterio is the combo index: 0 login, 1 name, 2 branch, as the rows use them.
        QTest::addColumn<int>("criterio");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QStringList>("logins");
        // 'sil' matches Silva and SILVEIRA, but not the inactive Silvestre, nor Sílvia, whose
        // accented í is not folded.
        QTest::newRow("name contains SIL, any case, accents kept") << 1 << "sil" << QStringList({"ana", "bruno"});
        // 'S' matches every active user whose name holds an S, Sílvia included; davi is left out
        // as inactive.
        QTest::newRow("name with an accent") << 1 << "S" << QStringList({"ana", "bruno", "carla", "erica"});
        QTest::newRow("login") << 0 << "AN" << QStringList({"ana"});
        // Branch 'sul' finds the two users of Filial Sul.
        QTest::newRow("branch") << 2 << "sul" << QStringList({"bruno", "carla"});
        QTest::newRow("nothing matches") << 0 << "zz" << QStringList();
    }
    void filtra()
    {
        QFETCH(int, criterio);
        QFETCH(QString, teclas);
        QFETCH(QStringList, logins);
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(kUsuarios));
        TfrmLocalizaUsuario f;
        f.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("Localiza Usuário"));
        QCOMPARE(f.cbbLocaliza->itemText(1), QStringLiteral("Nome "));
        QCOMPARE(f.edtLocaliza->placeholderText(), QStringLiteral("Digite Aqui o Campo a ser Pesquisado..."));
        QCOMPARE(f.lvUsuario->topLevelItemCount(), 0);
        f.cbbLocaliza->setCurrentIndex(criterio);
        // The typed text is shown in upper case, and the list already reflects it once typing
        // ends.
        QTest::keyClicks(f.edtLocaliza, teclas);
        QCOMPARE(f.edtLocaliza->text(), teclas.toUpper());
        // Column 0 holds the login and column 1 the person's name.
        QCOMPARE(textos(f.lvUsuario), logins);
        if (!logins.isEmpty() && criterio == 1 && teclas == u"sil")
            QCOMPARE(textos(f.lvUsuario, 1), QStringList({"Ana Silva", "BRUNO SILVEIRA"}));
        // changing the criterion alone does not rebuild the list
        f.cbbLocaliza->setCurrentIndex((criterio + 1) % 3);
        QCOMPARE(textos(f.lvUsuario), logins);
        // clearing the field empties it
        f.edtLocaliza->clear();
        QCOMPARE(f.lvUsuario->topLevelItemCount(), 0);
    }

    // Entering the finder's box empties it (and the list); leaving it keeps
    // what was typed.
    void localizaEntrarEsvazia()
    {
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(kUsuarios));
        TfrmLocalizaUsuario f;
        f.show();
        // The window must be active for focus changes to produce the focus events that drive the
        // clearing checked below.
        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.edtLocaliza->setFocus();
        QTest::keyClicks(f.edtLocaliza, QStringLiteral("an"));
        QCOMPARE(textos(f.lvUsuario), QStringList{"ana"});
        // Leaving the box for the list keeps both the text and the rows.
        f.lvUsuario->setFocus();
        QCOMPARE(f.edtLocaliza->text(), QStringLiteral("AN"));
        QCOMPARE(textos(f.lvUsuario), QStringList{"ana"});
        // Clicking back into the box clears it and empties the list. QTRY_VERIFY waits until focus
        // has actually moved.
        QTest::mouseClick(f.edtLocaliza, Qt::LeftButton);
        QTRY_VERIFY(f.edtLocaliza->hasFocus());
        QCOMPARE(f.edtLocaliza->text(), QString());
        QCOMPARE(f.lvUsuario->topLevelItemCount(), 0);
    }

    void escolheComEnterOuDuploClique_data()
    {
        // Both ways of accepting the highlighted user run against the same data and must give the
        // same result.
        QTest::addColumn<bool>("duplo");
        QTest::newRow("Enter") << false;
        QTest::newRow("double click") << true;
    }
    void escolheComEnterOuDuploClique()
    {
        QFETCH(bool, duplo);
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(kUsuarios));
        AoAbrirModal([&](QWidget *w) {
            auto *f = qobject_cast<TfrmLocalizaUsuario *>(w);
            f->cbbLocaliza->setCurrentIndex(1);
            QTest::keyClicks(f->edtLocaliza, QStringLiteral("silve")); // the inactive Silvestre is not listed
            // Only Bruno's row is left after 'silve' under the name criterion.
            QCOMPARE(f->lvUsuario->topLevelItemCount(), 1);
            // Enter with nothing selected: message, still open
            QTest::keyClick(f->lvUsuario, Qt::Key_Return);
            QCOMPARE(amb.servicos().textos(), QStringList{QStringLiteral("Não Foi Escolhido Nenhum Usuário")});
            QCOMPARE(amb.servicos().mensagens.first().icone, IServicos::Icone::Informacao);
            QVERIFY(f->isVisible());
            // focusing the list selects its first item
            QFocusEvent entra(QEvent::FocusIn);
            // Unlike the item chooser, focusing this list selects its first row, not only marks it
            // current.
            QApplication::sendEvent(f->lvUsuario, &entra);
            QCOMPARE(f->lvUsuario->selectedItems().size(), 1);
            if (duplo) {
                const QRect r = f->lvUsuario->visualItemRect(f->lvUsuario->topLevelItem(0));
                // The double click is aimed at the centre of the first row's rectangle, in
                // viewport coordinates.
                QTest::mouseDClick(f->lvUsuario->viewport(), Qt::LeftButton, {}, r.center());
            } else {
                QTest::keyClick(f->lvUsuario, Qt::Key_Enter);
            }
        });
        int id = 0;
        QString nome;
        // Localiza opens the finder modally and fills id and nome from the chosen row, returning
        // true.
        QVERIFY(TfrmLocalizaUsuario::Localiza(id, nome));
        QCOMPARE(id, 2);
        QCOMPARE(nome, QStringLiteral("BRUNO SILVEIRA"));
    }

    void escNaoEscolhe()
    {
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(kUsuarios));
        AoAbrirModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
        // Sentinel values show that a cancelled search leaves both outputs untouched.
        int id = -5;
        QString nome = QStringLiteral("antes");
        QVERIFY(!TfrmLocalizaUsuario::Localiza(id, nome));
        QCOMPARE(id, -5);
        QCOMPARE(nome, QStringLiteral("antes"));
    }
};

QTEST_MAIN(TstSeletores)
#include "tst_seletores.moc"
