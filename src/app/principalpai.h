#pragma once
#include <QDateTime>
#include <QMainWindow>
#include <QPixmap>
#include <QStringList>
#include <memory>

class QAction;
class QKeyEvent;
class QLabel;
class QMdiArea;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;
class TLocal;

// The frame every product of the group shares: a multiple-document window
// with the toolbar, the status bar, the background picture and labels, the
// "Programa", "Ferramentas", "Janela" and "Ajuda" menus, the login sequence
// and the clock. The product window (TfrmPrincipal) adds its registers and
// calls FormCreate() at the end of its constructor.
//
// The session object: the window uses the one that exists (the test kit's)
// or creates and owns a TLocal, and points the session's AreaMdi and
// JanelaPrincipal at itself while it lives.
class TfrmPrincipalPai : public QMainWindow {
    Q_OBJECT
public:
    // `argumentos` is the command line to read, the program path included.
    explicit TfrmPrincipalPai(const QStringList &argumentos, QWidget *parent = nullptr);
    ~TfrmPrincipalPai() override;

    QMdiArea *AreaMdi() const { return m_area; }

    // --- state ---
    QString ParametroLogin, ParametroSenha, ParametroServidor, ParametroDatabase;
    int ParametroFilial = 0;
    QPixmap ImagemPadrao;          // the built-in background, the fallback
    QDateTime DataHoraFinalBloqueio; // end of the pending-items usage limit
    bool PrimeiraExecucao = false; // the first-run checks are still to run
    bool AvisouTempo = false;      // the working-hours notice was given

    // --- controls ---
    QToolBar *TLB = nullptr;
    QLabel *ImgPrincipal = nullptr;
    QLabel *lblnmPrograma = nullptr, *lblNmPrograma2 = nullptr, *lbldsPrograma = nullptr;
    QLabel *LBLUsuario = nullptr, *lblFilial = nullptr, *LblNmUsuario = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QTimer *tmrRelogio = nullptr;
    QMenu *mnuPrograma = nullptr, *mnuFerramentas = nullptr, *mnuJanela = nullptr, *mnuAjuda = nullptr;

    // The six status panels (0..5).
    QLabel *Painel(int indice) const;
    void definePainel(int indice, const QString &texto);

    // The background now shown (the company's picture or ImagemPadrao).
    QPixmap Fundo() const { return m_fundo; }

    // A colour written as a colour constant name ("clRed") or a number
    // (decimal or "$00BBGGRR"); false when the text is neither.
    static bool CorDeTexto(const QString &texto, QColor &cor);

public slots:
    void FazerLoginClick();
    bool ConectaNoInicio();
    void tmrRelogioTimer();
    void FormActivate();
    void ReiniciarProgra2Click();
    void FecharProgramaClick();
    void AlterarMinhaSenhaClick();
    void FecharTodasClick();
    void RestaurarTodasClick();
    void MinimizarTodasClick();
    void OrganizaremCascata1Click();
    void CalculadoradoWindows1Click();
    void Novidades2Click();
    void PortalGrupoMarvessa1Click();
    void Sobre1Click();
    void ToolButton1Click();
    void mniProtocolosConcludosouRejeitados1Click();
    void mniCadastrodeProtocolo1Click();
    void InstalarltimaVerso1Click();
    void InstalarPenltimaVerso1Click();

protected:
    // Start-up: command line, session object, connection, first login.
    void FormCreate();
    virtual void FormShow();
    bool FormCloseQuery();
    // True when the key was taken (F2 without Shift, Alt or Ctrl).
    bool FormKeyDown(QKeyEvent *tecla);
    virtual void FormResize();
    // After every login (and before the first): menus whose presence depends
    // on the installation or the user, beyond the enabling by operation code.
    virtual void AtualizaMenus() {}

    // Adds a menu item carrying its operation code (DefineOperacao).
    QAction *item(QMenu *menu, const QString &nome, const QString &texto, int tag, const QString &dica,
                  const QString &icone = {});
    // Adds a toolbar button (an action with a 48 x 48 picture).
    QAction *botao(const QString &nome, const QString &dica, int tag, const QString &icone);
    static QIcon icone(const QString &nome);

    void closeEvent(QCloseEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void changeEvent(QEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void montaJanela();
    void montaMenus();
    void montaListaJanelas();
    void aposLogin();
    void aplicaFundoDaEmpresa();
    void mostraFundo(const QPixmap &fundo);
    void ajustaRotulos();

    QStringList m_argumentos;
    QMdiArea *m_area = nullptr;
    QList<QLabel *> m_paineis;
    QList<QAction *> m_listaJanelas;
    QPixmap m_fundo;
    std::unique_ptr<TLocal> m_sessaoPropria;
};
