/*
 * Drives each organisation register (company, branch, regional, department, destination, subject)
 * through its window, plus the first-steps guide, and checks the outcome in the database and in
 * the messages. Each slot builds its own TAmbienteTeste from novaInstalacao and logs in as admin.
 * It opens windows through abre and fires their toolbar actions. It then reads rows with amb.valor
 * and the shown texts with amb.servicos(). Any confirmation a step will ask for is answered in
 * advance by queueing a reply in servicos().respostas before the action that asks it. casos()
 * feeds the table-driven slot, and TRegionalComComplemento adds a write to the delete path.
 */
#include "ambiente.h"

#include "admin/cadorganizacao.h"
#include "activities/statusatividade.h"
#include "admin/primeirospassos.h"
#include "outrousuario.h"
#include "data/administracao.h"
#include "data/erros.h"
#include "data/procedimento.h"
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
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

// A database as a plain first start leaves it: the company "Empresa", the
// branch "Matriz" and the administrator, logged in.
TAmbienteTeste::Opcoes novaInstalacao()
{
    return TAmbienteTeste::Opcoes{.demo = false, .administrador = true};
}

template<typename T>
T *abre()
{
    // The window has no parent; with WA_DeleteOnClose, the f->close() at the end of each test
    // frees it, so the pointer must not be used after that.
    auto *f = new T;
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    return f;
}

// One register of the organisation, as the table-driven cases see it.
struct TCaso {
    const char *nome;
    // Creates and shows the window, returning it as its TCadAdministracao base so one loop can
    // handle every register.
    std::function<TCadAdministracao *()> abre;
    // Fills the data tab of an insert or change with `texto` as the name.
    std::function<void(TCadAdministracao *, const QString &texto)> preenche;
    // tabela and colunaNome build conta's count query, and chave names the grid column whose value
    // must equal the new record's id.
    const char *tabela, *chave, *colunaNome;
    // Makes the record with key %1 used by another table.
    const char *uso;
    // The message of a save without the name.
    const char *semNome;
};

QList<TCaso> casos()
{
    // The campo pointers are string literals captured by value, so the returned filler stays valid
    // after casos() returns.
    auto texto = [](const char *campo) {
        return [campo](TCadAdministracao *f, const QString &t) {
            // findChild looks the editor up by objectName, so campo must match a child's name
            // exactly.
            f->findChild<QLineEdit *>(QString::fromLatin1(campo))->setText(t);
        };
    };
    auto comLista = [](const char *campo, const char *lista) {
        return [campo, lista](TCadAdministracao *f, const QString &t) {
            f->findChild<QLineEdit *>(QString::fromLatin1(campo))->setText(t);
            auto *cbb = f->findChild<QComboBox *>(QString::fromLatin1(lista));
            // QVERIFY inside this void lambda records the failure and returns from the lambda
            // only; the test body goes on. For the subject case, the 'Informática' destination
            // inserted per case is what makes a second item.
            QVERIFY(cbb->count() > 1);
            // Picks the first item after index 0.
            cbb->setCurrentIndex(1);
        };
    };
    return {
        {"empresa", [] { return abre<TfrmCadEmpresa>(); }, texto("edtNmFantasia"), "tbgEmpresa", "idEmpresa",
         "nmFantasia", "INSERT INTO tbgFilial (nmFilial, idEmpresa) VALUES ('Usa', %1)",
         "É obrigatório informar o Nome Fantasia da empresa!"},
        {"filial", [] { return abre<TfrmCadFilial>(); }, comLista("edtNmFilial", "CmbEmpresa"), "tbgFilial", "idFilial",
         "nmFilial", "INSERT INTO segVisibilidadeFilial (idUsuario, idFilial) VALUES (1, %1)",
         "É obrigatório informar o nome da Filial!"},
        {"regional", [] { return abre<TfrmCadRegional>(); }, texto("edtNmRegional"), "tbgRegional", "idRegional",
         "nmRegional", "INSERT INTO vltPlanejamento (nmPlanejamento, idUsuarioRegistro, idRegional) VALUES ('P', 1, %1)",
         "É obrigatório informar o nome da Regional!"},
        {"departamento", [] { return abre<TfrmCadDepartamento>(); }, texto("edtNmDepartamento"), "tbgDepartamento",
         "idDepartamento", "nmDepartamento", "UPDATE segUsuario SET idDepartamento = %1 WHERE idPessoa = 1",
         "É obrigatório informar o nome do Departamento!"},
        {"destino", [] { return abre<TfrmCadDestino>(); }, texto("edtNmDestino"), "proDestino", "idDestino", "nmDestino",
         "INSERT INTO proAssuntoDestino (dsAssunto, idDestino) VALUES ('Usa', %1)",
         "É obrigatório informar o nome do Destino!"},
        {"assunto", [] { return abre<TfrmCadAssunto>(); }, comLista("edtDsAssunto", "CmbDestino"), "proAssuntoDestino",
         "idAssunto", "dsAssunto",
         "INSERT INTO proProtocolo (nnProtocolo, dtProtocolo, dsTitulo, idSolicitante, idFilial, idStatusSolicitacao, "
         "idStatusProducao, idAssunto) VALUES (1, '2026-01-01 00:00:00.000', 'T', 1, 1, 1, 1, %1)",
         "É obrigatório informar o Assunto!"},
    };
}

// A register whose delete is followed by a write that may refuse it.
class TRegionalComComplemento : public TfrmCadRegional {
public:
    // When non-empty, ExcluiComplementos throws it as ErroVelto after its write, so the delete has
    // to undo that write too.
    QString recusa;
    // Counts calls, so the test can show the hook ran exactly once per delete.
    int chamadas = 0;

protected:
    void ExcluiComplementos() override
    {
        ++chamadas;
        // Runs SPItbgRegional with an empty in/out key and a fixed name; the non-refused case
        // later finds that name as the only regional left.
        TProcedimento sp(QStringLiteral("SPItbgRegional"));
        sp.param(QStringLiteral("idRegional"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
            .param(QStringLiteral("nmRegional"), QStringLiteral("escrita do complemento"));
        sp.executaGravacao();
        if (!recusa.isEmpty())
            throw ErroVelto(recusa);
    }
};

} // namespace

// QTEST_MAIN runs each private slot in turn; no state is shared between them beyond what each slot
// builds.
class TstOrganizacao : public QObject {
    Q_OBJECT
private slots:
    // Every register of the organisation: a save without the name is
    // refused; insert, change and search through the window; a record in
    // use is not deleted and the user is told by what; a free one is.
    void caminhoPrincipal()
    {
        // A fresh environment per case keeps ids and counts from one register out of the next.
        for (const TCaso &c : casos()) {
            const QString nome = QString::fromLatin1(c.nome);
            TAmbienteTeste amb(novaInstalacao());
            amb.logaComo(QStringLiteral("admin"));
            // A destination for the subjects.
            amb.sql(QStringLiteral("INSERT INTO proDestino (nmDestino) VALUES ('Informática');"));
            const QString tabela = QString::fromLatin1(c.tabela), chave = QString::fromLatin1(c.chave),
                          coluna = QString::fromLatin1(c.colunaNome);
            // Counts rows whose name column equals valor exactly; table and column come from the
            // case by arg, and the value is bound as :v.
            auto conta = [&](const QString &valor) {
                return amb.valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :v").arg(tabela, coluna),
                                 {{QStringLiteral("v"), valor}})
                    .toInt();
            };
            TCadAdministracao *f = c.abre();
            QVERIFY2(f->tbtInclui->isEnabled(), c.nome);
            // The insert action must carry the administration operation code, not just be enabled.
            QCOMPARE(OperacaoDe(f->tbtInclui), Administracao::cdAdministracao);

            f->tbtInclui->trigger();
            // Three spaces are a blank name, so the save must be refused with the case's message
            // and the window must stay in insert mode.
            c.preenche(f, QStringLiteral("   "));
            f->tbtGrava->trigger();
            QVERIFY2(amb.servicos().ultimaMensagem() == QString::fromUtf8(c.semNome), qPrintable(nome));
            QCOMPARE(f->Op, TOperacao::i);
            // Clearing here makes the later isEmpty checks see only the messages of the next save.
            amb.servicos().mensagens.clear();

            c.preenche(f, QStringLiteral("  Operações Sul "));
            f->tbtGrava->trigger();
            QVERIFY2(amb.servicos().mensagens.isEmpty(), qPrintable(nome + amb.servicos().ultimaMensagem()));
            // The name was typed with surrounding spaces, yet one row equals "Operações Sul", so
            // the save stored it trimmed.
            QVERIFY2(conta(QStringLiteral("Operações Sul")) == 1, qPrintable(nome));
            // ChaveID holds the key of the record just saved; it is used by the search check and
            // filled into uso.
            const int id = f->ChaveID;
            QVERIFY(id > 0);

            f->tbtAltera->trigger();
            QCOMPARE(f->Op, TOperacao::u);
            c.preenche(f, QStringLiteral("Operações Norte"));
            f->tbtGrava->trigger();
            QVERIFY2(amb.servicos().mensagens.isEmpty(), qPrintable(nome + amb.servicos().ultimaMensagem()));
            QCOMPARE(conta(QStringLiteral("Operações Norte")), 1);
            // Norte is 1 and Sul is 0, so the change rewrote the same row instead of adding one.
            QCOMPARE(conta(QStringLiteral("Operações Sul")), 0);

            // Search, case and accents as the server compares them.
            f->PGC->setCurrentWidget(f->tbsLista);
            f->EdtTextoLocaliza->setText(QStringLiteral("operações n"));
            QTest::mouseClick(f->BtnLocaliza, Qt::LeftButton);
            QCOMPARE(f->dbg->linhas(), 1);
            // Exactly one row, and it is the record saved above.
            QCOMPARE(f->dbg->valor(chave).toInt(), id);

            // uso's %1 becomes the new id, e.g. 5 gives "... VALUES (1, 5)", which ties the record
            // to another table.
            amb.sql(QString::fromLatin1(c.uso).arg(id) + QLatin1Char(';'));
            // Answers the delete confirmation with yes, so the refusal comes from the use check
            // and not from the user.
            amb.servicos().respostas.enqueue(IServicos::mrYes);
            f->tbtExclui->trigger();
            QVERIFY2(amb.servicos().ultimaMensagem().contains(QStringLiteral("está sendo usado por")),
                     qPrintable(nome + QStringLiteral(": ") + amb.servicos().ultimaMensagem()));
            // The record in use is still there after the refused delete.
            QCOMPARE(conta(QStringLiteral("Operações Norte")), 1);
            // Closed, and so deleted, before amb goes out of scope at the end of the iteration.
            f->close();
        }
    }

    // A regional no other table uses is deleted after a yes.
    void excluiLivre()
    {
        TAmbienteTeste amb(novaInstalacao());
        amb.logaComo(QStringLiteral("admin"));
        amb.sql(QStringLiteral("INSERT INTO tbgRegional (nmRegional) VALUES ('Sul');"));
        auto *f = abre<TfrmCadRegional>();
        // The grid holds only the 'Sul' row, so the delete acts on it.
        QCOMPARE(f->dbg->linhas(), 1);
        amb.servicos().respostas.enqueue(IServicos::mrYes);
        f->tbtExclui->trigger();
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM tbgRegional")).toInt(), 0);
        f->close();
    }

    // The delete's follow-up writes share its transaction: a refusal there
    // keeps the record and undoes them, and the user is told why.
    void complementoDaExclusao()
    {
        // Runs the accepted path and the refused path, each on a fresh database.
        for (const bool recusada : {false, true}) {
            TAmbienteTeste amb(novaInstalacao());
            amb.logaComo(QStringLiteral("admin"));
            amb.sql(QStringLiteral("INSERT INTO tbgRegional (nmRegional) VALUES ('Sul');"));
            // Built like abre does, but as the subclass, so recusa can be set before the delete.
            auto *f = new TRegionalComComplemento;
            f->setAttribute(Qt::WA_DeleteOnClose);
            f->show();
            if (recusada)
                f->recusa = QStringLiteral("O último administrador não pode sair.");
            amb.servicos().respostas.enqueue(IServicos::mrYes);
            f->tbtExclui->trigger();
            QCOMPARE(f->chamadas, 1);
            // group_concat joins every remaining name with '|', giving one string for the whole
            // table.
            const QString regionais = amb.valor(QStringLiteral("SELECT group_concat(nmRegional, '|') FROM tbgRegional")).toString();
            if (recusada) {
                // Only 'Sul' is left: the delete and the procedure's insert were both undone.
                QCOMPARE(regionais, QStringLiteral("Sul"));
                // The text is "Tentativa de Excluir falhou!", two line breaks, then recusa.
                QCOMPARE(amb.servicos().ultimaMensagem(),
                         QStringLiteral("Tentativa de Excluir falhou!\n\nO último administrador não pode sair."));
                QCOMPARE(f->dbg->linhas(), 1);
            } else {
                // 'Sul' is gone and the procedure's row alone remains, so both writes were kept.
                QCOMPARE(regionais, QStringLiteral("escrita do complemento"));
                // The only text shown was the confirmation question; no error followed.
                QCOMPARE(amb.servicos().textos(), QStringList{QStringLiteral("Deseja realmente excluir este cadastro?")});
            }
            f->close();
        }
    }

    // Another user's save is never overwritten, from the first change of a
    // window on: registers whose update procedure is declared with its key
    // alone learn its columns when they open.
    void primeiraAlteracaoNaoSobrescreveOutroUsuario()
    {
        struct Caso {
            const char *nome;
            std::function<TfrmCad_SP *()> abre;
            const char *campo, *tabela, *coluna, *chave;
        };
        const Caso casos[] = {
            {"departamento", [] { return abre<TfrmCadDepartamento>(); }, "edtNmDepartamento", "tbgDepartamento",
             "nmDepartamento", "idDepartamento"},
            {"regional", [] { return abre<TfrmCadRegional>(); }, "edtNmRegional", "tbgRegional", "nmRegional", "idRegional"},
            {"status de atividade", [] { return abre<TfrmCadStatusAtividade>(); }, "edtNmStatusAtividade",
             "vltStatusAtividade", "nmStatusAtividade", "idStatusAtividade"},
        };
        for (const Caso &c : casos) {
            TAmbienteTeste amb(novaInstalacao());
            amb.logaComo(QStringLiteral("admin"));
            // Each table ends up with one 'Antigo' row, so every grid shows one line and the
            // WHERE-less UPDATE below touches exactly one row.
            amb.sql(QStringLiteral("INSERT INTO tbgDepartamento (nmDepartamento) VALUES ('Antigo');"
                                   "INSERT INTO tbgRegional (nmRegional) VALUES ('Antigo');"
                                   "UPDATE vltStatusAtividade SET nmStatusAtividade = 'Antigo';"));
            TfrmCad_SP *f = c.abre();
            QCOMPARE(f->dbg->linhas(), 1);
            f->tbtAltera->trigger();
            QCOMPARE(f->Op, TOperacao::u);
            f->findChild<QLineEdit *>(QString::fromLatin1(c.campo))->setText(QStringLiteral("Meu"));
            // Writes through a second connection, standing for another user saving while this
            // window is in change mode.
            TOutroUsuario outro(amb);
            QCOMPARE(outro.executa(QStringLiteral("UPDATE %1 SET %2 = 'Do outro'").arg(QString::fromLatin1(c.tabela),
                                                                                       QString::fromLatin1(c.coluna))),
                     1);
            amb.servicos().respostas.enqueue(IServicos::mrNo); // keep my input
            f->tbtGrava->trigger();
            QVERIFY2(amb.servicos().ultimaMensagem().contains(QStringLiteral("alterado por outro usuário")),
                     qPrintable(QString::fromLatin1(c.nome) + QStringLiteral(": ") + amb.servicos().ultimaMensagem()));
            // The other user's value is still in the table; the window's "Meu" was not written
            // over it.
            QCOMPARE(amb.valor(QStringLiteral("SELECT %1 FROM %2").arg(QString::fromLatin1(c.coluna), QString::fromLatin1(c.tabela)))
                         .toString(),
                     QStringLiteral("Do outro"));
            // Still in change mode, so the user's input stays in the window.
            QCOMPARE(f->Op, TOperacao::u);
            f->close();
        }
    }

    // Without the administration code the registers are read-only.
    void semOCodigoSoConsulta()
    {
        TAmbienteTeste amb(novaInstalacao());
        // Removed before logging in, so the session is built without it.
        amb.sql(QStringLiteral("DELETE FROM SegOperacaoGrupo WHERE idOperacao = 44;"));
        amb.logaComo(QStringLiteral("admin"));
        auto *f = abre<TfrmCadDepartamento>();
        QVERIFY(!f->tbtInclui->isEnabled());
        QVERIFY(!f->tbtAltera->isEnabled());
        QVERIFY(!f->tbtExclui->isEnabled());
        f->close();
    }

    // A branch without an administrative branch administers itself (the
    // login reads it), on insert and on change.
    void filialAdministraASiMesma()
    {
        TAmbienteTeste amb(novaInstalacao());
        amb.logaComo(QStringLiteral("admin"));
        auto *f = abre<TfrmCadFilial>();
        f->tbtInclui->trigger();
        f->edtNmFilial->setText(QStringLiteral("Zona Norte"));
        f->CmbEmpresa->setCurrentIndex(1);
        // Index 0 is the "no administrative branch" choice, left as is on insert.
        QCOMPARE(f->CmbFilialAdministrativa->currentIndex(), 0);
        f->tbtGrava->trigger();
        QVERIFY(amb.servicos().mensagens.isEmpty());
        const int id = f->ChaveID;
        auto administrativa = [&] {
            return amb.valor(QStringLiteral("SELECT idFilialAdministrativa FROM tbgFilial WHERE idFilial = :id"),
                             {{QStringLiteral("id"), id}})
                .toInt();
        };
        // With no administrative branch chosen, the new branch's own id was stored.
        QCOMPARE(administrativa(), id);
        // administered by the head office, then by itself again
        f->tbtAltera->trigger();
        // CbbIndiceDoObjeto finds the combo index whose object is id 1, so this selects the head
        // office by key, not by position.
        f->CmbFilialAdministrativa->setCurrentIndex(TGeral::CbbIndiceDoObjeto(f->CmbFilialAdministrativa, 1));
        f->tbtGrava->trigger();
        QCOMPARE(administrativa(), 1);
        f->tbtAltera->trigger();
        // Reopening the change shows the stored administrative branch by name.
        QCOMPARE(f->CmbFilialAdministrativa->currentText(), QStringLiteral("Matriz"));
        f->CmbFilialAdministrativa->setCurrentIndex(0);
        f->tbtGrava->trigger();
        // Picking index 0 again stores the branch's own id, not an empty value.
        QCOMPARE(administrativa(), id);
        QVERIFY(amb.servicos().mensagens.isEmpty());
        f->close();
    }

    // The department's head is chosen among the users; the picker of the
    // subject's destination brings a destination created inside it.
    void responsavelEDestinoPeloSeletor()
    {
        TAmbienteTeste amb(novaInstalacao());
        amb.logaComo(QStringLiteral("admin"));
        auto *d = abre<TfrmCadDepartamento>();
        d->tbtInclui->trigger();
        d->edtNmDepartamento->setText(QStringLiteral("Financeiro"));
        // Two items: index 0 and the one existing user.
        QCOMPARE(d->CmbResponsavel->count(), 2);
        QCOMPARE(d->CmbResponsavel->itemText(1), QStringLiteral("Administrador"));
        d->CmbResponsavel->setCurrentIndex(1);
        d->tbtGrava->trigger();
        QCOMPARE(amb.valor(QStringLiteral("SELECT idResponsavel FROM tbgDepartamento WHERE nmDepartamento = 'Financeiro'"))
                     .toInt(),
                 1);
        d->close();

        // A head who is no user (or no longer an active one) is kept by a
        // change of the name, and not offered to other departments.
        amb.sql(QStringLiteral("INSERT INTO tbgPessoa (idPessoa, nmPessoa) VALUES (50, 'Rui Costa');"
                               "INSERT INTO tbgDepartamento (nmDepartamento, idResponsavel) VALUES ('Jurídico', 50);"));
        d = abre<TfrmCadDepartamento>();
        // The last row is taken; the next check shows it is 'Jurídico'.
        d->dbg->selecionaLinha(d->dbg->linhas() - 1);
        QCOMPARE(d->dbg->valor(QStringLiteral("nmDepartamento")).toString(), QStringLiteral("Jurídico"));
        d->tbtAltera->trigger();
        // Rui Costa is not a user, yet the combo shows him as the current head.
        QCOMPARE(d->CmbResponsavel->currentText(), QStringLiteral("Rui Costa"));
        d->edtNmDepartamento->setText(QStringLiteral("Jurídico e Contratos"));
        d->tbtGrava->trigger();
        QCOMPARE(amb.valor(QStringLiteral("SELECT idResponsavel FROM tbgDepartamento WHERE nmDepartamento = 'Jurídico e Contratos'"))
                     .toInt(),
                 50);
        d->close();
        d = abre<TfrmCadDepartamento>();
        d->dbg->selecionaLinha(0);
        d->tbtAltera->trigger();
        QCOMPARE(d->edtNmDepartamento->text(), QStringLiteral("Financeiro"));
        // findText gives -1: Financeiro is not offered a head who is not a user.
        QCOMPARE(d->CmbResponsavel->findText(QStringLiteral("Rui Costa")), -1);
        // Leaves change mode without saving.
        d->tbtCancela->trigger();
        d->close();

        auto *a = abre<TfrmCadAssunto>();
        a->tbtInclui->trigger();
        a->edtDsAssunto->setText(QStringLiteral("Computador não liga"));
        QCOMPARE(a->CmbDestino->count(), 1); // no destination yet
        // Registers what to do with the next modal window, here the destination picker opened by
        // btnDestino; QVERIFY failing inside returns from this lambda only.
        AoAbrirModal([](QWidget *w) {
            auto *seletor = qobject_cast<TfrmCadDestino *>(w);
            QVERIFY(seletor);
            seletor->tbtInclui->trigger();
            seletor->edtNmDestino->setText(QStringLiteral("Suporte"));
            seletor->tbtGrava->trigger(); // saving a new record in a picker picks it
        });
        a->btnDestino->click();
        // The destination created inside the picker is now selected in the subject's combo.
        QCOMPARE(a->CmbDestino->currentText(), QStringLiteral("Suporte"));
        a->tbtGrava->trigger();
        QVERIFY(amb.servicos().mensagens.isEmpty());
        QCOMPARE(amb.valor(QStringLiteral("SELECT D.nmDestino FROM proAssuntoDestino A JOIN proDestino D "
                                          "ON D.idDestino = A.idDestino WHERE A.dsAssunto = 'Computador não liga'"))
                     .toString(),
                 QStringLiteral("Suporte"));
        a->close();
    }

    // The guide lists what a new installation lacks, opens the register of
    // a line, and closes once nothing is missing; it is not shown without
    // the administration code or where the installation does not keep its
    // own data.
    void primeirosPassos()
    {
        TAmbienteTeste amb(novaInstalacao());
        amb.logaComo(QStringLiteral("admin"));
        QMdiArea area;
        // With AreaMdi set, a guide line opens its register as a sub-window of this area.
        amb.sessao().AreaMdi = &area;
        auto janelas = [] {
            QStringList l;
            // Faltas gives one entry per missing item; only the window class names are compared.
            for (const auto &f : TfrmPrimeirosPassos::Faltas())
                l << f.janela;
            return l;
        };
        // No subject line yet: with no destination, a subject cannot be created.
        QCOMPARE(janelas(), (QStringList{QStringLiteral("TfrmCadDepartamento"), QStringLiteral("TfrmCadUsuario"),
                                          QStringLiteral("TfrmCadDestino")}));
        TfrmPrimeirosPassos::Mostra();
        QPointer<TfrmPrimeirosPassos> guia = TfrmPrimeirosPassos::Aberto();
        QVERIFY(guia && guia->isVisible());
        auto *linha = guia->findChild<QPushButton *>(QStringLiteral("btnTfrmCadDepartamento"));
        QVERIFY(linha);
        linha->click();
        // The click opened one sub-window, holding the department register.
        QCOMPARE(area.subWindowList().size(), 1);
        QVERIFY(qobject_cast<TfrmCadDepartamento *>(area.subWindowList().first()->widget()));

        amb.sql(QStringLiteral("INSERT INTO tbgDepartamento (nmDepartamento) VALUES ('Financeiro');"
                               "INSERT INTO proDestino (nmDestino) VALUES ('Suporte');"));
        guia->Atualiza();
        // The department line left, and a subject line appeared once a destination existed.
        QCOMPARE(janelas(), (QStringList{QStringLiteral("TfrmCadUsuario"), QStringLiteral("TfrmCadAssunto")}));
        QVERIFY(!guia->findChild<QPushButton *>(QStringLiteral("btnTfrmCadDepartamento")));
        amb.sql(QStringLiteral("INSERT INTO proAssuntoDestino (dsAssunto, idDestino) VALUES ('Rede', 1);"
                               "INSERT INTO tbgPessoa (idPessoa, nmPessoa) VALUES (2, 'Bia');"
                               "INSERT INTO segUsuario (idPessoa, nmLogin, idFilial) VALUES (2, 'bia', 1);"));
        // closing a register in the main frame brings the guide up to date
        area.subWindowList().first()->close();
        // No active sub-window remains, which stands for a register closed in the main frame.
        area.setActiveSubWindow(nullptr);
        guia->Atualiza();
        // QTRY_VERIFY waits until the guide is deleted, which clears the QPointer.
        QTRY_VERIFY(!guia);
        QVERIFY(TfrmPrimeirosPassos::Faltas().isEmpty());

        // Makes something missing again, so the two later Aberto() checks show the guide is held
        // back for another reason.
        amb.sql(QStringLiteral("DELETE FROM proAssuntoDestino;"));
        // Drops that permission from the session only, without another login.
        amb.sessao().Permissoes.removeAll(QStringLiteral("114000012"));
        TfrmPrimeirosPassos::Mostra();
        QVERIFY(!TfrmPrimeirosPassos::Aberto());
        // Logging in again rebuilds the permissions, so only the installation setting below keeps
        // the guide closed.
        amb.logaComo(QStringLiteral("admin"));
        TArquivoIni ini = amb.sessao().Instalacao();
        // AdministracaoPropria set to "0" and saved; Mostra then opens nothing.
        ini.defineValor(QStringLiteral("Instalacao"), QStringLiteral("AdministracaoPropria"), QStringLiteral("0"));
        ini.grava();
        TfrmPrimeirosPassos::Mostra();
        QVERIFY(!TfrmPrimeirosPassos::Aberto());
    }
};

QTEST_MAIN(TstOrganizacao)
#include "tst_organizacao.moc"
