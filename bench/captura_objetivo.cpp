// Pictures of the objective screens on the demo database, for looking at
// them without starting the whole program:
//   captura_objetivo [pasta]   (default /tmp)
// writes objetivo_lista.png, objetivo.png (a departmental objective),
// objetivo_indicadores.png, objetivo_anexos.png, objetivo_inclusao.png,
// objetivo_validacao.png, objetivo_editor.png (a new objective in the demo's
// strategic plan) and objetivo_editor_acao.png (in the action plan).
#include "app/aplicacao.h"
#include "app/local.h"
#include "data/dm.h"
#include "planning/cadobjetivo.h"
#include "planning/editaobjetivo.h"
#include "planning/validacaoobjetivo.h"
#include "ui/gradedados.h"
#include "ui/paginaanexos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>

namespace {
// Lets pending events run first so that the page change, row selection or typed text made just
// before is painted, then saves the widget's rendering as `nome` inside `pasta`.
void grava(QWidget &w, const QString &pasta, const char *nome)
{
    QCoreApplication::processEvents();
    w.grab().save(QDir(pasta).filePath(QString::fromLatin1(nome)));
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ConfiguraIdioma();
    // The first argument, read in the local 8-bit encoding, chooses the output folder; without one
    // the pictures go to /tmp.
    const QString destino = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    QTemporaryDir temporaria;
    // Both configuration paths point into the temporary folder, so settings the screens read or
    // write stay away from the user's own and are removed with `temporaria` when main returns.
    qputenv("XDG_CONFIG_HOME", (temporaria.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_CONFIG_DIRS", (temporaria.path() + QStringLiteral("/etc")).toUtf8());

    TDM dm;
    TLocal sessao;
    dm.defineRelogio(&sessao.relogio());
    TConfigConexao c;
    c.pasta = temporaria.path() + QStringLiteral("/dados");
    // Demo initial data with creation permitted gives a fresh database holding the demo records,
    // built in the temporary folder on every run.
    c.dadosIniciais = TDadosIniciais::Demo;
    c.criacao = TCriacaoBanco::Permitida;
    QString erro;
    if (!dm.conecta(c, &erro)) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return 1;
    }
    // The session is filled as after the admin's login: his person key from segUsuario, his name
    // and then his operations, so the screens open with his permissions.
    sessao.idUsuario = sessao.Volte(QStringLiteral("Select idPessoa From segUsuario Where nmLogin = 'admin'"),
                                    QStringLiteral("idPessoa")).toInt();
    sessao.Nome = QStringLiteral("Administrador");
    sessao.Logado = true;
    sessao.SelecionaOperacoes();

    {
        TfrmCadObjetivo janela;
        janela.show();
        grava(janela, destino, "objetivo_lista.png");
        // Selects the row whose idObjetivo is 101, so the data and detail pages below show that
        // objective; when no row matches, none is selected.
        for (int i = 0; i < janela.dbg->linhas(); ++i)
            if (janela.dbg->modelo()->valor(i, QStringLiteral("idObjetivo")).toInt() == 101)
                janela.dbg->selecionaLinha(i);
        janela.PGC->setCurrentWidget(janela.tbsDados);
        grava(janela, destino, "objetivo.png");
        janela.pgcDados->setCurrentWidget(janela.tbsIndicadores);
        janela.chkExibirTodos->setChecked(true);
        grava(janela, destino, "objetivo_indicadores.png");
        janela.pgcDados->setCurrentWidget(janela.tbsAnexos);
        grava(janela, destino, "objetivo_anexos.png");
        // Starts an insertion, types a name and picks the fourth entry of the type combo, then
        // cancels it once the picture is taken.
        janela.tbtInclui->trigger();
        janela.edtNome->setText(QStringLiteral("NOVO OBJETIVO"));
        janela.cbbTipoObjetivo->setCurrentIndex(3);
        grava(janela, destino, "objetivo_inclusao.png");
        janela.tbtCancela->trigger();
    }
    {
        TfrmValidacaoObjetivo validacao;
        // The objective key and the validation fields are filled before the window is shown and
        // captured.
        validacao.idObjetivo = 101;
        validacao.chkValidado->setChecked(true);
        validacao.redtObservacao->setPlainText(QStringLiteral("Objetivo alinhado ao planejamento estratégico."));
        validacao.show();
        grava(validacao, destino, "objetivo_validacao.png");
    }
    {
        TfrmEditaObjetivo editor;
        editor.idPlanejamento = 1;
        editor.edtNmPlanejamento->setText(QStringLiteral("Planejamento Estratégico 2025"));
        editor.show();
        // Picks the second entry of the institutional objective combo and calls its click handler
        // directly, as a user's choice would.
        editor.CmbObjetivoInstitucional->setCurrentIndex(1);
        editor.CmbObjetivoInstitucionalClick();
        grava(editor, destino, "objetivo_editor.png");
    }
    {
        TfrmEditaObjetivo editor;
        editor.idPlanejamento = 2;
        // The same editor for plan 2 with flSomenteAcao set gives the action-plan variant of the
        // window.
        editor.flSomenteAcao = true;
        editor.edtNmPlanejamento->setText(QStringLiteral("Plano de Ação - Migração do ERP"));
        editor.show();
        grava(editor, destino, "objetivo_editor_acao.png");
    }
    std::printf("Imagens em %s\n", qPrintable(destino));
    return 0;
}
