/*
 * Exercises the system parameters window, and the ValorParametro checks behind it, against a
 * seeded test environment. The window only changes values. The altera helper finds a parameter by
 * name, selects its row by id and enters change mode, and each save is checked in cntParametro
 * through linha and in the administration audit view. ValorParametro::Confere is tested on its own
 * with accepted and refused input for every kind of value. Other cases check that the password
 * window and the extra-time request read the saved values, that a refused value writes nothing,
 * and that a value saved by someone else after opening is not overwritten.
 */
#include "ambiente.h"

#include "admin/cadparametro.h"
#include "app/alterasenha.h"
#include "data/administracao.h"
#include "data/consulta.h"
#include "reminders/tarefaspessoais.h"
#include "ui/fabrica.h"
#include "ui/gradedados.h"
#include "ui/permissoes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using ValorParametro::TDescricao;

namespace {

// Creates and shows a window that deletes itself when closed.
TfrmCadParametro *abre()
{
    auto *f = new TfrmCadParametro;
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    return f;
}

// Lists the parameter `id` by its name and puts it in change mode.
void altera(TfrmCadParametro *f, int id)
{
    // Reads the parameter's name from velParametroDescricao, and fails if the id is not described
    // there.
    TConsulta nome(QStringLiteral("SELECT nmParametro FROM velParametroDescricao WHERE idParametro = :id"));
    nome.bind(QStringLiteral("id"), id);
    nome.abre();
    QVERIFY(nome.proximo());
    // Index 0 of the search choice searches by name; lista uses index 1, which searches
    // descriptions.
    f->cmbLocalizaPor->setCurrentIndex(0);
    f->EdtTextoLocaliza->setText(nome.valor(0).toString());
    QTest::mouseClick(f->BtnLocaliza, Qt::LeftButton);
    // One name search can match several parameters, so rows are selected in turn until the one
    // with this id. The check after the loop fails when none matched.
    for (int r = 0; r < f->dbg->linhas(); ++r) {
        f->dbg->selecionaLinha(r);
        if (f->dbg->valor(QStringLiteral("idParametro")).toInt() == id)
            break;
    }
    QCOMPARE(f->dbg->valor(QStringLiteral("idParametro")).toInt(), id);
    f->tbtAltera->trigger();
    QCOMPARE(f->Op, TOperacao::u);
}

// The stored row of a parameter as "nome|inteiro|booleano|texto|decimal".
QString linha(int id)
{
    // Reads the five columns of the stored row. A missing row gives "(none)" and a null column
    // gives "null", so untouched columns appear in expected strings, for example "SENHA - Tamanho
    // Minimo|8|null|outro sistema|null".
    TConsulta q;
    q.add(QStringLiteral("SELECT nmParametro, vlInteger, vlBoolean, vlTexto, vlDecimal FROM cntParametro WHERE idParametro = :id"))
        .bind(QStringLiteral("id"), id);
    q.abre();
    if (!q.proximo())
        return QStringLiteral("(none)");
    QStringList l;
    for (int c = 0; c < 5; ++c)
        l << (q.valor(c).isNull() ? QStringLiteral("null") : q.valor(c).toString());
    return l.join(u'|');
}

// Describes a Decimal and a Texto parameter, which the window shows with an empty value until
// saved. It also puts text into vlTexto of 9302, an integer parameter, to show that a save leaves
// that column alone.
const QString kFixture = QStringLiteral(
    "INSERT INTO velParametroDescricao (idParametro, nmParametro, dsParametro, nmTipo, vlMinimo, vlMaximo) VALUES"
    " (9900, 'Fator de ajuste', 'Fator aplicado aos prazos.', 'Decimal', NULL, NULL),"
    " (9901, 'Assinatura das mensagens', 'Texto ao fim das mensagens.', 'Texto', NULL, NULL);"
    // another system's value kept in a column the kind does not use
    "UPDATE cntParametro SET vlTexto = 'outro sistema' WHERE idParametro = 9302;");

} // namespace

class TstCadParametro : public QObject {
    Q_OBJECT
private slots:
    // The window is opened through RegistroJanelas as the menu does. Insert and delete are hidden,
    // and only the change action carries the administration code.
    void lista()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        QMdiArea area;
        area.show();
        amb.sessao().AreaMdi = &area;
        QVERIFY(RegistroJanelas::abre(QStringLiteral("TfrmCadParametro")));
        auto *f = qobject_cast<TfrmCadParametro *>(area.subWindowList().first()->widget());
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QStringLiteral("Parâmetros do Sistema"));
        // only values change: no insert, no delete
        QVERIFY(!f->tbtInclui->isVisible());
        QVERIFY(!f->tbtExclui->isVisible());
        QCOMPARE(OperacaoDe(f->tbtAltera), Administracao::cdAdministracao);
        QVERIFY(f->tbtAltera->isEnabled());
        // The six seeded parameters are listed by name, each with its value as the grid shows it,
        // such as Sim for a true boolean and 02:00 for an hour.
        QCOMPARE(f->dbg->linhas(), 6);
        QStringList valores;
        for (int r = 0; r < f->dbg->linhas(); ++r)
            valores << f->dbg->model()->index(r, 0).data().toString() + u'=' + f->dbg->model()->index(r, 1).data().toString();
        QCOMPARE(valores, (QStringList{QStringLiteral("Avisos de pendência antes do bloqueio=3"),
                                       QStringLiteral("Exige vínculo do usuário com funcionário=Sim"),
                                       QStringLiteral("Limite de tempo extra por solicitação (hh:mm)=02:00"),
                                       QStringLiteral("Minutos de uso com pendências de aceite=30"),
                                       QStringLiteral("SENHA - Nivel de Complexidade=2"),
                                       QStringLiteral("SENHA - Tamanho Minimo=6")}));
        // search by description
        f->cmbLocalizaPor->setCurrentIndex(1);
        f->EdtTextoLocaliza->setText(QStringLiteral("senhas"));
        QTest::mouseClick(f->BtnLocaliza, Qt::LeftButton);
        QCOMPARE(f->dbg->linhas(), 1);
        // "senhas" matches only the description of 9301.
        QCOMPARE(f->dbg->valor(QStringLiteral("idParametro")).toInt(), 9301);
        // a user without the administration code changes nothing
        amb.logaComo(QStringLiteral("maria"));
        auto *g = abre();
        QVERIFY(!g->tbtAltera->isEnabled());
    }

    // Integers come back as long long, so " 3 " is trimmed and stored as 3LL. Decimals accept a
    // comma, a thousands point, or a plain point. Hours are padded to hh:mm, so "7:05" becomes
    // "07:05", while 24:00, 10:60 and a value with seconds are refused. Text is allowed up to 500
    // characters.
    void confere_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QVariant>("minimo");
        QTest::addColumn<QVariant>("maximo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("marcado");
        QTest::addColumn<QVariant>("valor"); // stored; invalid when refused
        // Both names hold an invalid QVariant; they only tell the reader whether a row means no
        // bound or value, or a refusal.
        const QVariant nulo, recusado;
        QTest::newRow("integer in range") << "Inteiro" << QVariant(1) << QVariant(3) << " 3 " << false << QVariant(3LL);
        QTest::newRow("integer lowest") << "Inteiro" << QVariant(0) << QVariant(999) << "0" << false << QVariant(0LL);
        QTest::newRow("integer above") << "Inteiro" << QVariant(1) << QVariant(3) << "4" << false << recusado;
        QTest::newRow("integer below") << "Inteiro" << QVariant(1) << QVariant(50) << "0" << false << recusado;
        QTest::newRow("integer negative, no bounds") << "Inteiro" << nulo << nulo << "-7" << false << QVariant(-7LL);
        QTest::newRow("integer with decimals") << "Inteiro" << QVariant(1) << QVariant(50) << "2,5" << false << recusado;
        QTest::newRow("integer blank") << "Inteiro" << QVariant(1) << QVariant(50) << "" << false << recusado;
        QTest::newRow("integer text") << "Inteiro" << nulo << nulo << "seis" << false << recusado;
        QTest::newRow("boolean ticked") << "Booleano" << nulo << nulo << "" << true << QVariant(true);
        QTest::newRow("boolean unticked") << "Booleano" << nulo << nulo << "" << false << QVariant(false);
        QTest::newRow("hour") << "Hora" << nulo << nulo << "02:30" << false << QVariant(QStringLiteral("02:30"));
        QTest::newRow("hour one digit") << "Hora" << nulo << nulo << "7:05" << false << QVariant(QStringLiteral("07:05"));
        QTest::newRow("hour last minute") << "Hora" << nulo << nulo << "23:59" << false << QVariant(QStringLiteral("23:59"));
        QTest::newRow("hour midnight") << "Hora" << nulo << nulo << "00:00" << false << QVariant(QStringLiteral("00:00"));
        QTest::newRow("hour 24") << "Hora" << nulo << nulo << "24:00" << false << recusado;
        QTest::newRow("minute 60") << "Hora" << nulo << nulo << "10:60" << false << recusado;
        QTest::newRow("hour without minutes") << "Hora" << nulo << nulo << "10" << false << recusado;
        QTest::newRow("hour with seconds") << "Hora" << nulo << nulo << "10:00:00" << false << recusado;
        QTest::newRow("hour blank: no limit") << "Hora" << nulo << nulo << "  " << false << nulo;
        QTest::newRow("decimal comma") << "Decimal" << nulo << nulo << "1,25" << false << QVariant(1.25);
        QTest::newRow("decimal thousands") << "Decimal" << nulo << nulo << "1.234,5" << false << QVariant(1234.5);
        QTest::newRow("decimal point") << "Decimal" << nulo << nulo << "0.5" << false << QVariant(0.5);
        QTest::newRow("decimal blank") << "Decimal" << nulo << nulo << "" << false << recusado;
        QTest::newRow("decimal text") << "Decimal" << nulo << nulo << "1,2,3" << false << recusado;
        QTest::newRow("text") << "Texto" << nulo << nulo << "Equipe de TI" << false << QVariant(QStringLiteral("Equipe de TI"));
        QTest::newRow("text blank") << "Texto" << nulo << nulo << "" << false << nulo;
        QTest::newRow("text of 500") << "Texto" << nulo << nulo << QString(500, u'x') << false << QVariant(QString(500, u'x'));
        QTest::newRow("text of 501") << "Texto" << nulo << nulo << QString(501, u'x') << false << recusado;
    }
    void confere()
    {
        QFETCH(QString, tipo);
        QFETCH(QVariant, minimo);
        QFETCH(QVariant, maximo);
        QFETCH(QString, texto);
        QFETCH(bool, marcado);
        QFETCH(QVariant, valor);
        // a blank Hora or Texto is accepted as no value
        const bool aceito = valor.isValid() || ((tipo == u"Hora" || tipo == u"Texto") && texto.trimmed().isEmpty());
        // obtido starts at 42, so the check sees Confere overwrite it on success and clear it on
        // refusal.
        QVariant obtido(42);
        const QString erro = ValorParametro::Confere(TDescricao{tipo, minimo, maximo}, texto, marcado, obtido);
        // An empty error string means the input was accepted.
        QCOMPARE(erro.isEmpty(), aceito);
        if (aceito)
            QCOMPARE(obtido, valor);
        else
            QVERIFY(!obtido.isValid());
    }

    // Each kind is written to its own column; the other columns, the key and
    // the name stay; the program's own readers get the new value.
    void gravaNaColunaDoTipo_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("digitado"); // "[x]"/"[ ]" for the check box
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("depois");
        // 9302 keeps the text set by kFixture in vlTexto, while vlBoolean and vlDecimal stay null,
        // so an integer save writes only vlInteger.
        QTest::newRow("integer") << 9302 << "8" << "SENHA - Tamanho Minimo|8|null|outro sistema|null" << "6" << "8";
        // The boolean is stored as 0 and shown as Não; the hour typed as 1:45 is stored padded as
        // 01:45.
        QTest::newRow("boolean") << 8915 << "[ ]" << "Exige vínculo do usuário com funcionário|null|0|null|null"
                                 << "Sim" << "Não";
        QTest::newRow("hour") << 8979 << "1:45" << "Limite de tempo extra por solicitação (hh:mm)|null|null|01:45|null"
                              << "02:00" << "01:45";
        // The new parameters start with a blank value. The decimal is shown as 2,75 in the grid
        // but stored as 2.75.
        QTest::newRow("decimal, created on save") << 9900 << "2,75" << "Fator de ajuste|null|null|null|2.75" << ""
                                                  << "2,75";
        QTest::newRow("text, created on save") << 9901 << "Equipe de TI"
                                               << "Assinatura das mensagens|null|null|Equipe de TI|null" << ""
                                               << "Equipe de TI";
    }
    void gravaNaColunaDoTipo()
    {
        QFETCH(int, id);
        QFETCH(QString, digitado);
        QFETCH(QString, linha);
        QFETCH(QString, antes);
        QFETCH(QString, depois);
        TAmbienteTeste amb;
        amb.sql(kFixture);
        amb.logaComo(QStringLiteral("admin"));
        auto *f = abre();
        // Six seeded parameters plus the two described by kFixture.
        QCOMPARE(f->dbg->linhas(), 8);
        altera(f, id);
        // Booleans are edited in the check box and every other kind in the line edit; exactly one
        // of the two is visible.
        if (digitado.startsWith(u'[')) {
            QVERIFY(f->chbValor->isVisible() && !f->edtValor->isVisible());
            QCOMPARE(f->chbValor->isChecked(), antes == QStringLiteral("Sim"));
            f->chbValor->setChecked(digitado == QStringLiteral("[x]"));
        } else {
            QVERIFY(f->edtValor->isVisible() && !f->chbValor->isVisible());
            QCOMPARE(f->edtValor->text(), antes);
            // The edit is cleared first because keyClicks adds to any text already there.
            f->edtValor->clear();
            QTest::keyClicks(f->edtValor, digitado);
        }
        f->tbtGrava->trigger();
        QVERIFY2(amb.servicos().mensagens.isEmpty(), qPrintable(amb.servicos().textos().join(u'|')));
        QCOMPARE(f->Op, TOperacao::b);
        QCOMPARE(::linha(id), linha);
        // After saving, the grid stays on the same parameter, and its value column shows the new
        // display value.
        QCOMPARE(f->dbg->valor(QStringLiteral("idParametro")).toInt(), id);
        QCOMPARE(f->dbg->model()->index(f->dbg->linhaAtual(), 1).data().toString(), depois);

        // The audit view must hold exactly one row. It records the kind Parâmetro, the parameter's
        // name as label, the field Valor, the old and new display values, and user 1.
        TConsulta q;
        q.add(QStringLiteral("SELECT nmCadastro, idRegistro, dsRegistro, dsCampo, dsValorAnterior, dsValorNovo, idUsuario"
                             " FROM velAuditoriaAdministracao"));
        q.abre();
        QVERIFY(q.proximo());
        QCOMPARE(q.valor(0).toString(), QStringLiteral("Parâmetro"));
        QCOMPARE(q.valor(1).toInt(), id);
        QCOMPARE(q.valor(2).toString(), linha.section(u'|', 0, 0));
        QCOMPARE(q.valor(3).toString(), QStringLiteral("Valor"));
        QCOMPARE(q.valor(4).toString(), antes);
        QCOMPARE(q.valor(5).toString(), depois);
        QCOMPARE(q.valor(6).toInt(), 1);
        QVERIFY(!q.proximo());
    }

    // The password window and the extra-time request read what was saved.
    void lidoPeloPrograma()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        auto *f = abre();
        altera(f, 9302);
        f->edtValor->setText(QStringLiteral("10"));
        f->tbtGrava->trigger();
        altera(f, 9301);
        f->edtValor->setText(QStringLiteral("3"));
        f->tbtGrava->trigger();
        altera(f, 8979);
        f->edtValor->setText(QStringLiteral("3:15"));
        f->tbtGrava->trigger();
        QVERIFY(amb.servicos().mensagens.isEmpty());
        {
            // The inner scope destroys the password window before the next one is built.
            // QTRY_COMPARE keeps processing events until the limits loaded after show() appear.
            TfrmAlteraSenha senha;
            senha.show();
            QTRY_COMPARE(senha.MinCaracteresExigido, 10);
            QCOMPARE(senha.NivelComplexidadeExigido, 3);
        }
        TfrmSolicitarTempoExtra tempo;
        tempo.show();
        // The limit typed as 3:15 is read back padded, both in HorarioMaximo and in the notice
        // label.
        QTRY_COMPARE(tempo.HorarioMaximo, QStringLiteral("03:15"));
        QCOMPARE(tempo.lblInfor->text(), QStringLiteral("Obs.: Limite Horário Extra permitido é de 03:15 horas"));
    }

    // A refused value: the message, nothing written, the input kept.
    void valorRecusado()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        auto *f = abre();
        // 9301 allows 1 to 3, so 4 is refused with a message naming the range. The window stays in
        // change mode with the typed text, and neither cntParametro nor the audit view changes.
        altera(f, 9301);
        f->edtValor->setText(QStringLiteral("4"));
        f->tbtGrava->trigger();
        QCOMPARE(amb.servicos().textos(), QStringList{QStringLiteral("O valor deve ser um número inteiro entre 1 e 3.")});
        QCOMPARE(f->Op, TOperacao::u);
        QCOMPARE(f->edtValor->text(), QStringLiteral("4"));
        QCOMPARE(::linha(9301), QStringLiteral("SENHA - Nivel de Complexidade|2|null|null|null"));
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM velAuditoriaAdministracao")).toInt(), 0);
        // the procedure writes nothing for a parameter the program does not describe
        TProcedimento sp(QStringLiteral("SPUcntParametro_Valor"));
        sp.param(QStringLiteral("idParametro"), QMetaType::Int, 4242)
            .param(QStringLiteral("vlInteger"), QMetaType::LongLong, 1)
            .param(QStringLiteral("vlBoolean"), QMetaType::Bool, QVariant())
            .param(QStringLiteral("vlTexto"), QMetaType::QString, QVariant())
            .param(QStringLiteral("vlDecimal"), QMetaType::Double, QVariant());
        sp.executa();
        QCOMPARE(sp.retorno(), -1);
        QCOMPARE(::linha(4242), QStringLiteral("(none)"));
    }

    // Another user saved the value after it was opened: nothing is written over it.
    void alteradoPorOutroUsuario()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        auto *f = abre();
        altera(f, 9044);
        f->edtValor->setText(QStringLiteral("5"));
        // The direct UPDATE runs after the window has loaded 9044, so the save meets a row that
        // has changed since.
        amb.sql(QStringLiteral("UPDATE cntParametro SET vlInteger = 7 WHERE idParametro = 9044;"));
        // A Yes answer is queued for any question the save asks. Even so, the other user's 7 is
        // kept, the window returns to browse mode, and the edit shows the reloaded value.
        amb.servicos().respostas.enqueue(IServicos::mrYes);
        f->tbtGrava->trigger();
        QVERIFY(amb.servicos().ultimaMensagem().startsWith(QStringLiteral("Este registro foi alterado por outro usuário")));
        QCOMPARE(amb.valor(QStringLiteral("SELECT vlInteger FROM cntParametro WHERE idParametro = 9044")).toInt(), 7);
        QCOMPARE(f->Op, TOperacao::b);
        QCOMPARE(f->edtValor->text(), QStringLiteral("7"));
    }
};

QTEST_MAIN(TstCadParametro)
#include "tst_cadparametro.moc"
