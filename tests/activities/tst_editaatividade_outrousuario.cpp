// The activity editor with two instances on one activity: another user's
// save after the editor loaded the activity is never written over.
#include "ambiente.h"
#include "outrousuario.h"
#include "../planning/fixture_planejamento.h"

#include "activities/editaatividade.h"

#include <QAction>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

using namespace FixturePlanejamento;

class TstEditaAtividadeOutroUsuario : public QObject {
    Q_OBJECT
private slots:
    // The user types the name, the other user changes the progress.
    void outroUsuario_data() { ColunaCenariosDeConflito(); }
    // Builds one activity in a database without demo rows, then hands ExecutaCenarioDeConflito the
    // table, its key, the column this user edits (nmAtividade) and the column the other user
    // writes (nrProgresso, set to 77), together with callbacks that open, read, type into and save
    // an editor.
    void outroUsuario()
    {
        TAmbienteTeste amb(TAmbienteTeste::Opcoes{.demo = false});
        amb.sql(base());
        amb.logaComo(QStringLiteral("bruno")); // heads the objective's department
        const int plano_ = plano(QStringLiteral("PLANO 2024"));
        const int objetivo_ = objetivo(QStringLiteral("OBJETIVO A"));
        noPlano(plano_, objetivo_);
        const int a = atividade(plano_, objetivo_, 35, 2, {}, QStringLiteral("ORIGINAL"));
        amb.sql(QStringLiteral("UPDATE vltAtividade SET dtInicioPrevisto = '2024-02-01 00:00:00.000', "
                               "dtFimPrevisto = '2024-06-30 00:00:00.000' WHERE idAtividade = %1").arg(a));

        // The callbacks only receive a QDialog, so this casts it back to the editor. A static_cast
        // holds here because e.abre builds nothing but TfrmEditaAtividade.
        auto ed = [](QDialog *d) { return static_cast<TfrmEditaAtividade *>(d); };
        TEditorEmConflito e;
        e.tabela = QStringLiteral("vltAtividade");
        e.chave = QStringLiteral("idAtividade");
        e.coluna = QStringLiteral("nmAtividade");
        e.outraColuna = QStringLiteral("nrProgresso");
        e.valorDoOutro = 77;
        // Each call opens a new, shown editor for the given activity id inside plano_. Ownership
        // is handed out as a QDialog, so two editors can be open at once.
        e.abre = [plano_](int id) {
            auto d = std::make_unique<TfrmEditaAtividade>();
            d->idAtividade = id;
            d->idPlanejamento = plano_;
            d->show();
            return std::unique_ptr<QDialog>(std::move(d));
        };
        // Reads the screen as "name|progress". For example, name "X" with progress 77 gives
        // "X|77".
        e.tela = [ed](QDialog *d) {
            return ed(d)->edtNmAtividade->text() + u'|' + QString::number(ed(d)->edtNrProgresso->value());
        };
        e.digita = [ed](QDialog *d, const QString &t) { ed(d)->edtNmAtividade->setText(t); };
        // Saving goes through the toolbar action's trigger, the same path as a click.
        e.salva = [ed](QDialog *d) { ed(d)->tbtSalvar->trigger(); };
        ExecutaCenarioDeConflito(amb, e, a);
    }
};

QTEST_MAIN(TstEditaAtividadeOutroUsuario)
#include "tst_editaatividade_outrousuario.moc"
