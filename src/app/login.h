#pragma once
#include "app/ganchos.h"
#include "data/geral.h"
#include "ui/simples.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>

class QComboBox;
class QLabel;
class QPushButton;
class QLineEdit;
class QAction;
class QProgressBar;

// The rounded rectangle under the "Entrar" text (antialiased fill).
class TFormaArredondada : public QWidget {
    Q_OBJECT
public:
    explicit TFormaArredondada(QWidget *parent = nullptr);
    QColor cor() const { return m_cor; }
    void defineCor(const QColor &cor);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_cor;
};

// The login window: connection choice, login, password and branch. It hands
// the credentials to the session's Fazer_Login and closes when it succeeds.
// Closing it any other way cancels the login.
class TfrmLogin : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget *parent = nullptr);
    ~TfrmLogin() override;

    // Runs the login window modally with the values handed over by the main
    // window; true when a login was completed.
    static bool Executa(const TParametrosLogin &parametros);
    // The login window being shown, if any (the update check reports its
    // progress in it).
    static TfrmLogin *Aberta();

    // Delay shown with "Localizando servidor..." before each connection; the
    // event loop keeps running meanwhile. Tests set the default to 0.
    static int AtrasoConexaoPadraoMs;
    int AtrasoConexaoMs;

    // Values handed over by the main window (command line).
    QString ParametroLogin, ParametroSenha, ParametroServidor, ParametroDatabase;
    int ParametroFilial = 0;
    void defineParametros(const TParametrosLogin &p);

    bool FecharComOK = false;
    QString LoginTemp;
    QByteArray ImagemPadrao;
    QMap<QString, QByteArray> DicionarioImagens; // company trade name -> login picture
    QMap<int, QString> DicionarioFiliais;        // branch -> company trade name
    QList<TConexao> Conexoes;                    // in the order of Config.ini

    // Each of red, green and blue times (1 + fator), rounded, capped at 255.
    static QColor Clareia(const QColor &cor, double fator);

    QProgressBar *barraProgresso() const { return ProgressBar1; }
    void mostraMensagem(const QString &texto);
    // The last connection attempt succeeded (the login controls need it).
    bool conectado() const { return m_conectado; }

    // Handlers (public so the update check and tests can drive them).
    void lblEntrarClick();
    void cmbConexaoChange();
    // Connects again with the selected connection after a failure.
    void btnTentarNovamenteClick();
    void cmbFilialClick();
    void CarregaFiliais(const QString &login, int filialPreSelecionada = 0);

protected:
    void FormShow() override;
    bool eventFilter(QObject *obj, QEvent *ev) override;
    void keyPressEvent(QKeyEvent *e) override;
    void done(int resultado) override;

private:
    void montaTela();
    void FormCreate();
    void FormActivate();
    void carregaImagens();
    void leConexoes();
    void selecionaConexao(int indice);
    bool conecta(const QString &status);
    void semConexao(const QString &mensagem);
    void cancelaConexao();
    void aposConectar();
    void verificaAtualizacao();
    void mostraControlesLogin(bool visiveis);
    void mostraImagemEmpresa();
    void defineImagem(const QByteArray &bytes);
    void alternaSenhaVisivel();
    void edtLoginSaiu();

    QLabel *imgPrincipal = nullptr;
    QLabel *lblnmPrograma = nullptr;
    QLabel *lbldsPrograma = nullptr;
    QLabel *lblConexao = nullptr;
    QComboBox *cmbConexao = nullptr;
    QLabel *lblLogin = nullptr;
    QLineEdit *edtLogin = nullptr;
    QLabel *lblSenha = nullptr;
    QLineEdit *edtSenha = nullptr;
    QAction *actVerSenha = nullptr;
    QLabel *lblFilial = nullptr;
    QComboBox *cmbFilial = nullptr;
    TFormaArredondada *shpEntrar = nullptr;
    QLabel *lblEntrar = nullptr;
    QLabel *lblMensagens = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *btnCancelar = nullptr;         // stops the installer download
    QPushButton *btnTentarNovamente = nullptr;  // after a failed connection
    QLabel *lblVersao = nullptr;

    QByteArray m_imagemMostrada;
    bool m_ativado = false;
    bool m_fechado = false;
    bool m_entrando = false;
    bool m_conectado = false;
    bool m_conexaoCancelada = false; // the user stopped the last connection
    bool m_verificando = false; // the update check (and its download) is running
};
