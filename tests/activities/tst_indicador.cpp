// The indicator register (type rule, values typed the Brazilian way, the
// auditing user, the files on the web server stand-in) and the command
// register.
#include "ambiente.h"
#include "registros.h"
#include "servidorweb.h"

#include "activities/cadcomandoindicador.h"
#include "activities/cadindicador.h"
#include "activities/campos.h"
#include "data/erros.h"
#include "ui/fabrica.h"
#include "ui/gradedados.h"
#include "ui/localizausuario.h"
#include "ui/paginaanexos.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Selects the list row of an indicator and shows it on the data tab.
template<typename T>
bool mostra(T *f, int id)
{
    // Delegates to the mostra overload that takes a key column name, with the key fixed to
    // idIndicador. Callers check the bool it returns with QVERIFY.
    return mostra(f, QStringLiteral("idIndicador"), id);
}

// Passes the type id straight to escolhe. The saved idTipoIndicador is later checked to equal it,
// and the "sem tipo" row passes 0 to leave the placeholder chosen.
void escolheTipo(TfrmCadIndicador *f, int tipo)
{
    escolhe(f->CmbTipoIndicador, tipo);
}

} // namespace

class TstIndicador : public QObject {
    Q_OBJECT
private slots:
    // init runs before every slot and every data row, so each one gets a new admin environment.
    // cleanup destroys it, which means no rows inserted by one case reach the next.
    void init() { m_amb = ambienteDoAdmin(); }
    void cleanup() { m_amb.reset(); }

    // The six windows open from the main window's menu names, in its area.
    void abertosPeloNomeDoMenu()
    {
        // Pairs of window class name and the title that window must show.
        const QList<QPair<QString, QString>> janelas{
            {QStringLiteral("TfrmCadIndicador"), QStringLiteral("Cadastro de Indicadores")},
            {QStringLiteral("TfrmCadComandoIndicador"), QStringLiteral("Cadastros dos Comandos dos Indicadores")},
            {QStringLiteral("TfrmCadSWOT"), QStringLiteral("Cadastro de SWOT")},
            {QStringLiteral("TfrmCadPontoSWOT"), QStringLiteral("Cadastro de Ponto SWOT")},
            {QStringLiteral("TfrmCadBrainStorm"), QStringLiteral("Cadastro de BrainStorm")},
            {QStringLiteral("TfrmCadPontoBrainsStorm"), QStringLiteral("Cadastro de Ponto do BrainStorm")},
        };
        QMdiArea area;
        area.show();
        // The session opens windows in this area, so it has to be set before
        // RegistroJanelas::abre. It is cleared at the end because the area lives on this
        // function's stack.
        m_amb->sessao().AreaMdi = &area;
        for (const auto &[nome, titulo] : janelas) {
            // abre must accept each name; on failure the name is printed.
            QVERIFY2(RegistroJanelas::abre(nome), qPrintable(nome));
            QCOMPARE(area.subWindowList().size(), 1);
            QWidget *w = area.subWindowList().first()->widget();
            QCOMPARE(w->windowTitle(), titulo);
            QVERIFY(w->findChild<TGradeDados *>()->model()->rowCount() > 0); // the demo rows are listed
            area.closeAllSubWindows();
            // QTRY_COMPARE keeps processing events until the area is empty, so the next window is
            // again the only one and the count of 1 holds.
            QTRY_COMPARE(area.subWindowList().size(), 0);
        }
        // Opening all six windows must raise no message to the user.
        QCOMPARE(m_amb->servicos().textos(), QStringList());
        m_amb->sessao().AreaMdi = nullptr;
    }

    // An invalid expected value means the reader must throw ErroVelto. A null one means the text
    // gives a null of that type rather than an error.
    void numerosBrasileiros_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QVariant>("real");    // invalid: refused
        QTest::addColumn<QVariant>("inteiro"); // invalid: refused
        const QVariant recusa;
        // A null double, kept apart from the invalid recusa: blank text must read as null, not be
        // refused.
        const QVariant nulo = QVariant(QMetaType::fromType<double>());
        QTest::newRow("milhar e decimal") << "1.234,56" << QVariant(1234.56) << recusa;
        QTest::newRow("só vírgula") << "1234,56" << QVariant(1234.56) << recusa;
        QTest::newRow("negativo") << "-0,5" << QVariant(-0.5) << recusa;
        QTest::newRow("ponto decimal") << "1234.56" << QVariant(1234.56) << recusa;
        // The dot in "1234.56" is read as a decimal point, but in "1.234" it is a thousands mark.
        // Only the second of these is accepted by the integer reader, as 1234.
        QTest::newRow("ponto de milhar") << "1.234" << QVariant(1234.0) << QVariant(1234);
        QTest::newRow("milhões") << "1.234.567" << QVariant(1234567.0) << QVariant(1234567);
        QTest::newRow("com brancos") << " 12 " << QVariant(12.0) << QVariant(12);
        QTest::newRow("em branco") << "" << nulo << QVariant(QMetaType::fromType<int>());
        QTest::newRow("duas vírgulas") << "1,2,3" << recusa << recusa;
        QTest::newRow("letras") << "abc" << recusa << recusa;
        // 3000000000 is above the 32-bit int maximum of 2147483647, so only the real reader
        // accepts it, giving 3e9.
        QTest::newRow("além de 32 bits") << "3.000.000.000" << QVariant(3e9) << recusa;
    }
    void numerosBrasileiros()
    {
        QFETCH(QString, texto);
        QFETCH(QVariant, real);
        QFETCH(QVariant, inteiro);
        // For an invalid expectation, confere checks for the throw and stops. Otherwise it
        // compares nullness first and the number only when the value is not null, because a null
        // value would convert to 0.
        auto confere = [&](const std::function<QVariant(const QString &)> &le, const QVariant &esperado) {
            if (!esperado.isValid()) {
                QVERIFY_THROWS_EXCEPTION(ErroVelto, le(texto));
                return;
            }
            const QVariant v = le(texto);
            QCOMPARE(v.isNull(), esperado.isNull());
            if (!esperado.isNull())
                QCOMPARE(v.toDouble(), esperado.toDouble());
        };
        // Both readers get the same text, wrapped as std::function<QVariant(const QString &)>.
        confere(Campos::Real, real);
        confere(Campos::Inteiro, inteiro);
        // what is shown reads back as the same value
        if (real.isValid() && !real.isNull())
            QCOMPARE(Campos::Real(Campos::TextoReal(real)).toDouble(), real.toDouble());
    }

    // Each row says which of the text, real and integer edits the type enables. Type 5 is inserted
    // by the test itself and enables none of them.
    void tipoHabilitaValorEEnviaTodos_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("texto");
        QTest::addColumn<bool>("real");
        QTest::addColumn<bool>("inteiro");
        QTest::newRow("1 texto") << 1 << true << false << false;
        QTest::newRow("2 financeiro") << 2 << false << true << false;
        QTest::newRow("3 percentual") << 3 << false << true << false;
        QTest::newRow("4 inteiro") << 4 << false << false << true;
        QTest::newRow("5 fora das quatro") << 5 << false << false << false;
    }
    void tipoHabilitaValorEEnviaTodos()
    {
        QFETCH(int, tipo);
        QFETCH(bool, texto);
        QFETCH(bool, real);
        QFETCH(bool, inteiro);
        // The insert runs for every row; this is possible because init gives each row a new
        // environment, so id 5 never already exists.
        m_amb->sql(QStringLiteral("INSERT INTO vltTipoIndicador VALUES (5, 'OUTRO');"));
        auto *f = abre<TfrmCadIndicador>();
        // Starting an insert shows the placeholder at index 0, all value edits disabled, and both
        // numeric edits prefilled with "0".
        f->tbtInclui->trigger();
        QCOMPARE(f->CmbTipoIndicador->currentIndex(), 0);
        QCOMPARE(f->CmbTipoIndicador->currentText(), QStringLiteral(" -- SELECIONE O TIPO -- "));
        QVERIFY(!f->edtVlTexto->isEnabled() && !f->edtVlReal->isEnabled() && !f->edtVlInteiro->isEnabled());
        QCOMPARE(f->edtVlReal->text(), QStringLiteral("0"));
        QCOMPARE(f->edtVlInteiro->text(), QStringLiteral("0"));
        // The name is typed in lower case, yet the saved row is later found as 'NOVO INDICADOR',
        // so the field stores upper case.
        QTest::keyClicks(f->edtNome, QStringLiteral("novo indicador"));
        escolheTipo(f, tipo);
        QCOMPARE(f->edtVlTexto->isEnabled(), texto);
        QCOMPARE(f->edtVlReal->isEnabled(), real);
        QCOMPARE(f->edtVlInteiro->isEnabled(), inteiro);
        // every value goes as it stands in its edit, enabled or not
        f->edtVlTexto->setPlainText(QStringLiteral("acima da meta"));
        f->edtVlReal->setText(QStringLiteral("1.234,56"));
        f->edtVlInteiro->setText(QStringLiteral("1.234"));
        // A save without messages leaves Op at TOperacao::b. A refused save, as in
        // obrigatoriosEValorInvalido, leaves it at TOperacao::i.
        f->tbtGrava->trigger();
        QCOMPARE(m_amb->servicos().textos(), QStringList());
        QCOMPARE(f->Op, TOperacao::b);
        const QString onde = QStringLiteral(" FROM vltIndicador WHERE nmIndicador = 'NOVO INDICADOR'");
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT idTipoIndicador") + onde).toInt(), tipo);
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT vlTexto") + onde).toString(), QStringLiteral("acima da meta"));
        // "1.234,56" is stored as 1234.56 and "1.234" as 1234, whether or not their edits were
        // enabled.
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT vlReal") + onde).toDouble(), 1234.56);
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT vlInteger") + onde).toInt(), 1234);
        // no auditor chosen: null
        QVERIFY(m_amb->valor(QStringLiteral("SELECT idUsuarioAudita") + onde).isNull());
        // shown again as typed; the rule follows the stored type
        QCOMPARE(f->edtVlReal->text(), QStringLiteral("1.234,56"));
        QCOMPARE(f->edtVlInteiro->text(), QStringLiteral("1.234"));
        // isEnabledTo against the tab page checks the edit's own rule, setting aside the enabled
        // state of the widgets above that page.
        QCOMPARE(f->edtVlReal->isEnabledTo(f->tbsPrincipal), real);
    }

    // Each row breaks one rule and gives the single error message expected and the objectName of
    // the widget that must receive focus.
    void obrigatoriosEValorInvalido_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("vlReal");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        QTest::newRow("sem nome") << "" << 2 << "1" << "Informe o nome do Indicador!" << "edtNome";
        QTest::newRow("só brancos") << "   " << 2 << "1" << "Informe o nome do Indicador!" << "edtNome";
        QTest::newRow("sem tipo") << "X" << 0 << "1" << "É obrigatório a escolha de um Tipo de Indicador!"
                                  << "CmbTipoIndicador";
        // A text with two commas is refused by Campos::Real, as in numerosBrasileiros, and the
        // message quotes the typed text.
        QTest::newRow("número inválido") << "X" << 2 << "1,2,3" << "'1,2,3' não é um número válido." << "edtVlReal";
    }
    void obrigatoriosEValorInvalido()
    {
        QFETCH(QString, nome);
        QFETCH(int, tipo);
        QFETCH(QString, vlReal);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        // The row count is taken first so the test can show that a refused save adds nothing.
        const int antes = m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltIndicador")).toInt();
        auto *f = abre<TfrmCadIndicador>();
        // Without an active window QApplication::focusWidget returns null, so the focus check
        // would always fail.
        QApplication::setActiveWindow(f);
        f->tbtInclui->trigger();
        f->edtNome->setText(nome);
        escolheTipo(f, tipo);
        f->edtVlReal->setText(vlReal);
        f->tbtGrava->trigger();
        QCOMPARE(m_amb->servicos().textos(), QStringList{mensagem});
        // Exactly one message is raised, and it carries the error icon.
        QCOMPARE(m_amb->servicos().mensagens.first().icone, IServicos::Icone::Erro);
        // Focus can move only after pending events run, so QTRY_COMPARE retries. An empty name
        // stands for no focused widget.
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), foco);
        QCOMPARE(f->Op, TOperacao::i);
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltIndicador")).toInt(), antes);
    }

    void valoresGuardadosVoltamIguais()
    {
        // 185000 and 78,5 of the demo: shown the Brazilian way, saved unchanged
        auto *f = abre<TfrmCadIndicador>();
        // Demo indicator 1 holds 185000, which is shown with a thousands dot and no decimal part,
        // and its auditing user is id 1.
        QVERIFY(mostra(f, 1));
        QCOMPARE(f->edtVlReal->text(), QStringLiteral("185.000"));
        QCOMPARE(f->edtUsuario->text(), QStringLiteral("CARLOS EDUARDO MARQUES"));
        QCOMPARE(f->idUsuario, 1);
        QVERIFY(mostra(f, 3));
        QCOMPARE(f->edtVlReal->text(), QStringLiteral("78,5"));
        QVERIFY(f->edtVlInteiro->text().isEmpty()); // null stays null
        // Editing and saving without changes shows that the displayed "78,5" writes back as 78.5
        // and that the empty integer edit stays null.
        f->tbtAltera->trigger();
        f->tbtGrava->trigger();
        QCOMPARE(m_amb->servicos().textos(), QStringList());
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT vlReal FROM vltIndicador WHERE idIndicador = 3")).toDouble(), 78.5);
        QVERIFY(m_amb->valor(QStringLiteral("SELECT vlInteger FROM vltIndicador WHERE idIndicador = 3")).isNull());
    }

    void usuarioAuditaPeloLocalizadorELimpo()
    {
        auto *f = abre<TfrmCadIndicador>();
        QVERIFY(mostra(f, 2)); // no auditor: listed all the same
        QVERIFY(f->edtUsuario->text().isEmpty());
        f->tbtAltera->trigger();
        // The callback is registered before actBuscarUsuario fires because it has to act inside
        // the search window that action opens. Typing "paulo" must leave one user, who is then
        // picked by double-click.
        AoAbrirModal([](QWidget *w) {
            auto *l = qobject_cast<TfrmLocalizaUsuario *>(w);
            QTest::keyClicks(l->edtLocaliza, QStringLiteral("paulo"));
            QCOMPARE(l->lvUsuario->topLevelItemCount(), 1);
            l->lvUsuario->setCurrentItem(l->lvUsuario->topLevelItem(0));
            l->lvUsuarioDblClick();
        });
        f->actBuscarUsuario->trigger();
        QCOMPARE(f->edtUsuario->text(), QStringLiteral("PAULO HENRIQUE SOUZA")); // an upper-case field
        f->tbtGrava->trigger();
        const QString sql = QStringLiteral("SELECT idUsuarioAudita FROM vltIndicador WHERE idIndicador = 2");
        // The picked user is stored as id 3.
        QCOMPARE(m_amb->valor(sql).toInt(), 3);
        // the search by auditor finds it
        f->cmbLocalizaPor->setCurrentIndex(1);
        f->EdtTextoLocaliza->setText(QStringLiteral("henrique"));
        f->BtnLocaliza->click();
        QCOMPARE(f->dbg->linhas(), 1);
        QCOMPARE(f->dbg->valor(QStringLiteral("idIndicador")).toInt(), 2);
        // the left button clears it; saved as null
        QVERIFY(mostra(f, 2));
        f->tbtAltera->trigger();
        f->actLimparUsuario->trigger();
        // idUsuario 0 means no auditor, and the line below checks that it is saved as null.
        QCOMPARE(f->idUsuario, 0);
        QVERIFY(f->edtUsuario->text().isEmpty());
        f->tbtGrava->trigger();
        QVERIFY(m_amb->valor(sql).isNull());
        QCOMPARE(m_amb->servicos().textos(), QStringList());
    }

    void anexosNoServidor()
    {
        // A local web server serves the environment's "site" folder, and configura points the
        // session at it.
        TServidorWeb web(m_amb->pasta() + QStringLiteral("/site"));
        QVERIFY2(web.ativo(), qPrintable(web.erro()));
        web.configura(m_amb->sessao());
        // The fixed clock makes the stored name's prefix predictable: 240610143005123 is the
        // two-digit year, month, day, hour, minute, second and milliseconds.
        m_amb->sessao().relogio().fixa(QDateTime(QDate(2024, 6, 10), QTime(14, 30, 5, 123)));
        // The accent and the space in the name show how the stored name drops the accent and how
        // the download URL encodes the space.
        const QString local = m_amb->pasta() + QStringLiteral("/Relatório mensal.txt");
        {
            QFile a(local);
            QVERIFY(a.open(QIODevice::WriteOnly));
            a.write("conteudo do relatorio");
        }
        auto *f = abre<TfrmCadIndicador>();
        QVERIFY(mostra(f, 2));
        f->pgcDados->setCurrentWidget(f->tbsAnexos);
        QCOMPARE(f->tbsAnexos->lvAnexos->topLevelItemCount(), 0);

        // upload: the indicator folder, then the row
        m_amb->servicos().arquivosAbrir.enqueue(local);
        // The queued path answers the open-file prompt that btnAnexar raises.
        f->tbsAnexos->btnAnexar->click();
        // The stored name is the stamp, a hyphen and the local name with "ó" turned into "o".
        const QString armazenado = QStringLiteral("240610143005123-Relatorio mensal.txt");
        const QString pasta = QStringLiteral("ArquivosAnexados/Velto/Indicador/");
        QVERIFY(web.existe(pasta + armazenado));
        // The request may arrive after the click returns, hence QTRY. Exactly one upload is sent.
        QTRY_COMPARE(web.requisicoes().size(), 1);
        const auto envio = web.requisicoes().first();
        QCOMPARE(envio.alvo, QStringLiteral("/adm/Upload.aspx"));
        // The upload path starts with a slash; the delete request at the end sends the same folder
        // without it.
        QCOMPARE(envio.campo(QStringLiteral("dsCaminho")), QStringLiteral("/ArquivosAnexados/Velto/Indicador"));
        QCOMPARE(envio.campo(QStringLiteral("nmArquivo")), armazenado);
        QCOMPARE(envio.campo(QStringLiteral("sgOperacao")), QStringLiteral("I"));
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT nmArquivo FROM vltArquivoIndicador WHERE idIndicador = 2")).toString(),
                 armazenado);
        QCOMPARE(f->tbsAnexos->lvAnexos->topLevelItemCount(), 1);
        // Right after the upload the list shows the local name. After a reload it shows the stored
        // name minus its stamp.
        QCOMPARE(f->tbsAnexos->lvAnexos->topLevelItem(0)->text(0), QStringLiteral("Relatório mensal.txt"));
        // No transfer may still be running after the upload.
        QVERIFY(!f->FTPEmProcesso());

        // after a reload: the stored name without its stamp
        f->pgcDados->setCurrentIndex(0);
        f->pgcDados->setCurrentWidget(f->tbsAnexos);
        QCOMPARE(f->tbsAnexos->lvAnexos->topLevelItem(0)->text(0), QStringLiteral("Relatorio mensal.txt"));

        // download from the indicator folder
        const QString destino = m_amb->pasta() + QStringLiteral("/baixados");
        QDir().mkpath(destino);
        // The queued folder answers the prompt for where to save the download.
        m_amb->servicos().pastas.enqueue(destino);
        f->tbsAnexos->lvAnexos->setCurrentItem(f->tbsAnexos->lvAnexos->topLevelItem(0));
        // Double-clicking downloads the file into that folder under its stored name.
        f->tbsAnexos->lvAnexosDblClick();
        QFile baixado(destino + u'/' + armazenado);
        QVERIFY(baixado.open(QIODevice::ReadOnly));
        QCOMPARE(baixado.readAll(), QByteArray("conteudo do relatorio"));
        QCOMPARE(m_amb->servicos().ultimaMensagem(), QStringLiteral("Download Concluído!"));
        // The second request fetches the file from the indicator folder, with the space sent as
        // %20.
        QTRY_COMPARE(web.requisicoes().size(), 2);
        QCOMPARE(web.requisicoes().at(1).alvo,
                 QStringLiteral("/ArquivosAnexados/Velto/Indicador/240610143005123-Relatorio%20mensal.txt"));

        // delete: the folder without its leading slash, then the row
        f->tbsAnexos->lvAnexos->setCurrentItem(f->tbsAnexos->lvAnexos->topLevelItem(0));
        // Deleting sends operation D, removes the file from the server and the row from
        // vltArquivoIndicador, and empties the list.
        f->tbsAnexos->btnExcluir->click();
        QTRY_COMPARE(web.requisicoes().size(), 3);
        QCOMPARE(web.requisicoes().at(2).campo(QStringLiteral("dsCaminho")), QStringLiteral("ArquivosAnexados/Velto/Indicador"));
        QCOMPARE(web.requisicoes().at(2).campo(QStringLiteral("sgOperacao")), QStringLiteral("D"));
        QVERIFY(!web.existe(pasta + armazenado));
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltArquivoIndicador WHERE idIndicador = 2")).toInt(), 0);
        QCOMPARE(f->tbsAnexos->lvAnexos->topLevelItemCount(), 0);
        // Over the whole test only the download raises a message; the upload and the delete raise
        // none.
        QCOMPARE(m_amb->servicos().textos(), QStringList{QStringLiteral("Download Concluído!")});
    }

    void anexosNaoCarregamComListaVazia()
    {
        auto *f = abre<TfrmCadIndicador>();
        // The search matches nothing, so the grid has no current row.
        f->EdtTextoLocaliza->setText(QStringLiteral("nada assim"));
        f->BtnLocaliza->click();
        QCOMPARE(f->dbg->linhas(), 0);
        // ChaveID is set by hand, yet the tab still must not load files for indicator 1.
        f->ChaveID = 1; // left from before: still nothing is read for it
        f->PGC->setCurrentWidget(f->tbsDados);
        f->pgcDados->setTabVisible(f->pgcDados->indexOf(f->tbsAnexos), true);
        f->pgcDados->setCurrentWidget(f->tbsAnexos);
        QCOMPARE(f->tbsAnexos->lvAnexos->topLevelItemCount(), 0);
        // The tab's owner stays 0, so nothing was read for ChaveID.
        QCOMPARE(f->tbsAnexos->dono(), 0);
    }

    void comandoGuardadoENuloQuandoVazio()
    {
        auto *f = abre<TfrmCadComandoIndicador>();
        QCOMPARE(f->windowTitle(), QStringLiteral("Cadastros dos Comandos dos Indicadores"));
        // This register only edits commands: insert and delete are hidden, there is one search
        // option and there are two grid columns.
        QVERIFY(!f->tbtInclui->isVisible());
        QVERIFY(!f->tbtExclui->isVisible());
        QCOMPARE(f->cmbLocalizaPor->count(), 1);
        QCOMPARE(f->dbg->model()->columnCount(), 2);
        const QString sql = QStringLiteral("SELECT dsComando FROM vltIndicador WHERE idIndicador = 1");
        const QString antes = m_amb->valor(sql).toString();
        QVERIFY(mostra(f, 1));
        QCOMPARE(f->edtComando->toPlainText(), antes);
        // The name is read-only here.
        QVERIFY(!f->edtNome->isEnabled());
        // insert and delete do nothing even when called
        f->tbtIncluiClick();
        f->tbtExcluiClick();
        QCOMPARE(f->Op, TOperacao::b);
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltIndicador")).toInt(), 4);

        // A multi-line command with leading spaces must be stored verbatim. Empty and
        // whitespace-only texts must be stored as null.
        const QStringList textos{QStringLiteral("EXEC spIndicador 1,\n  @ano = 2024"), QString(), QStringLiteral("  \n ")};
        for (const QString &t : textos) {
            f->tbtAltera->trigger();
            f->edtComando->setPlainText(t);
            f->tbtGrava->trigger();
            QCOMPARE(m_amb->servicos().textos(), QStringList());
            const QVariant guardado = m_amb->valor(sql);
            if (t.trimmed().isEmpty())
                QVERIFY2(guardado.isNull(), qPrintable(t));
            else
                QCOMPARE(guardado.toString(), t);
            // The row is shown again before the next round so each Altera starts from what was
            // saved.
            QVERIFY(mostra(f, 1));
        }
        // only the command changes
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT nmIndicador FROM vltIndicador WHERE idIndicador = 1")).toString(),
                 QStringLiteral("FATURAMENTO DAS NOVAS LOJAS"));
    }

private:
    std::unique_ptr<TAmbienteTeste> m_amb;
};

QTEST_MAIN(TstIndicador)
#include "tst_indicador.moc"
