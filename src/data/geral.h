#pragma once
#include "data/arquivoini.h"
#include "data/servicos.h"

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QComboBox;
class QMdiArea;
class QWidget;
class TConsulta;
class THttp;
struct TConfigConexao;

// One database connection offered at login.
struct TConexao {
    QString NomeDaConexao;
    QString Servidor;
    QString Database;
    QString Driver; // "Embutido" (default) or "SQLServer"
};

// Grid column formats.
enum TFormatoColunaDbGrid {
    TSemFormato = 0,
    TFloatColumn = 1,
    TDateColumn = 2,
    TDateTimeColumn = 3,
    TTimeColumn = 4,
    TBooleanColumn = 5,
};

// A data grid that can take columns (implemented by the grid of the record forms).
class IGradeDados {
public:
    virtual ~IGradeDados() = default;
    virtual void adicionaColuna(const QString &campo, const QString &titulo, int largura,
                                TFormatoColunaDbGrid formato) = 0;
};

// The session object: session state plus the shared helpers every window uses.
// Exactly one lives while the main window does; Sessao() reaches it.
class TGeral {
public:
    TGeral();
    virtual ~TGeral();

    // --- identity (set by TLocal) ---
    QString Sistema, nmSistema, dsSistema, Copyright, Versao;
    QString nnVersao1 = QStringLiteral("1"), nnVersao2 = QStringLiteral("0"), nnVersao3 = QStringLiteral("5"),
            nnVersao4 = QStringLiteral("1");
    QColor CorSistema, CorFontesLogin = Qt::black;
    QString NomeDaPastaTemporaria;

    // --- configuration ---
    QString PastaTemporaria; // ends with '/'
    std::unique_ptr<TArquivoIni> Ini; // Config.ini (data/arquivoini.h)
    QString PaginaDeSuporte, Servidor, DataBase;
    TConexao Conexao;
    // The command line's --demo: a new embedded database gets the demo data
    // instead of its administrator (an existing one is left as it is).
    bool DadosDemo = false;

    // --- user, filled at login ---
    QString nmLogin, dsSenha, Nome, CPF, nmFilial;
    int idUsuario = 0, idFilialUsuario = 0, idFilialAdministrativaUsuario = 0, idLocal = 0, idDepartamento = 0,
        idFuncionarioLogado = 0, idCargoFuncionario = 0, idCargoNivelFuncionario = 0;
    bool Logado = false;

    // --- working hours ---
    QDateTime dtServidor, DataHoraInicioExpediente, DataHoraFimExpediente;
    bool FuncionarioTemHorario = false, DiaComRegraDefinida = false, flLimitaFunerarioGestorPendencias = false;

    // --- permissions ---
    QStringList Permissoes, Negacoes;

    // --- ending the program (see IServicos::encerrarPrograma) ---
    bool Encerrando = false;
    int CodigoSaida = 0;

    // --- picker hand-back ---
    QString Coringa;

    // --- services (real ones installed by the program, doubles by tests) ---
    IServicos &servicos() const { return *m_servicos; }
    void defineServicos(std::unique_ptr<IServicos> s) { m_servicos = std::move(s); }
    TRelogio &relogio() { return m_relogio; }
    QDateTime agora() const { return m_relogio.agora(); }
    // The HTTP client for the group's web server (data/http.h).
    THttp &Http();

    // The group's web server: Config.ini [Web] Host (host[:port], or a whole
    // "scheme://host[:port]"), by default the build's host.
    QString HostWeb() const;
    // "http://" + host + caminho (a '/' is put in front of caminho when missing).
    QString EnderecoWeb(const QString &caminho) const;

    // The main window's multiple-document area, where registers open.
    QPointer<QMdiArea> AreaMdi;
    QPointer<QWidget> JanelaPrincipal;

    // Clears the user fields before a new login.
    void LimpaUsuario();

    // Must be called once the identity fields are set: fills the version from
    // the build, the configuration folder and Config.ini, the server settings.
    void InicializaGeral();

    // --- database helpers ---
    TConfigConexao ConfigConexao() const;
    // The backend of a connection whose section names no "Driver": the
    // installation's choice (Instalacao.ini [BancoCorporativo] Driver),
    // "Embutido" when nothing says otherwise.
    QString DriverPadrao() const;
    // Instalacao.ini beside Config.ini: written only by the installation.
    TArquivoIni Instalacao() const;
    bool ConectaBD(QString &erro);
    // Sets a query up for one fast read (forward-only).
    static void PreparaQueryRapida(TConsulta &consulta);
    QVariant Volte(const QString &sql, const QString &coluna, const QVariantMap &valores = {});
    QVariant Volte(const QString &sql, const QString &coluna, const QVariant &padrao, const QVariantMap &valores);
    QDateTime DataServidor();
    void SalvaTextoSQL(const TConsulta &consulta, const QString &arquivo, const QString &pastaAlternativa = {});
    void SalvaTextoSQL(const QString &sql, const QString &arquivo, const QString &pastaAlternativa = {});

    // --- value helpers ---
    static QVariant IIF(bool condicao, const QVariant &seVerdadeiro, const QVariant &seFalso);
    static QString CompletaString(const QString &texto, int tamanho, QChar preenchimento, bool aDireita);
    static QString RetornaNumeros(const QString &texto);
    static bool ValidaData(const QString &texto, bool obrigatorio);
    static bool ValidaHora(const QString &texto, bool obrigatorio);
    static bool ValidaCPF(const QString &texto);
    static QVariant ISNULL_DateTime_ToStr(const QVariant &valor, const QString &formato, const QVariant &padrao);
    static QString RemoveAcento(const QString &texto);
    static QString TrocaCaracterEspecial(const QString &texto, bool trocarEspeciais);
    // Converts a date/time format of the original notation (dd/mm/yyyy hh:nn:ss.zzz) to Qt's.
    static QString FormatoQt(const QString &formato);
    // Parses day/month/year text (with optional time), independent of the locale.
    static QDateTime TextoParaDataHora(const QString &texto);

    // --- folder helpers ---
    enum PastaEspecial { CSIDL_COMMON_APPDATA = 35, CSIDL_LOCAL_APPDATA = 28 };
    static QString RetornaPastaEspecialDoWindows(int idPasta);
    bool SelectDirectory(const QString &titulo, const QString &raiz, QString &pasta);

    // --- combo-box and grid helpers ---
    void MontaCbb(const QString &textoPadrao, const QString &colunaChave, const QString &colunaTexto,
                  QComboBox *cbb, TConsulta &consulta, bool fecharConsulta = true);
    static int CbbChave(const QComboBox *cbb);
    static QString CbbChaveStr(const QComboBox *cbb);
    static int CbbIndiceDoObjeto(const QComboBox *cbb, int chave);
    static void AdicionaColuna(const QString &campo, const QString &titulo, int largura, IGradeDados *grade,
                               TFormatoColunaDbGrid formato);
    static void AdicionaColuna(const QString &campo, const QString &titulo, int largura, IGradeDados *grade,
                               int formato);

    // --- messages ---
    int MSG_OK(const QString &texto, bool erro = false);
    int MSG_SIM_NAO(const QString &texto);
    virtual void MSG_Carregando(const QString &texto);
    virtual void CarregandoFechar();

    // --- permissions ---
    void SelecionaOperacoes();
    // Whether the record forms may run the action carrying `codigo`.
    bool Permitido(int codigo) const;
    // Installation setting: the whole-access server exception is honoured only
    // when the installation turns it on ([Instalacao] PermitirServidorLivre=1).
    bool ServidorLivre() const;

    // The MD5 digest of a password as stored: 7-bit ASCII with '?' for other
    // characters, 32 upper-case hex digits.
    static QString DigestoSenha(const QString &senha);

private:
    std::unique_ptr<IServicos> m_servicos;
    TRelogio m_relogio;
    std::unique_ptr<THttp> m_http;
};

// Shows the busy overlay with `texto` for as long as it lives, so that the
// overlay closes however the work ends (an error included).
class TAguarde {
public:
    explicit TAguarde(const QString &texto);
    ~TAguarde();
    TAguarde(const TAguarde &) = delete;
    TAguarde &operator=(const TAguarde &) = delete;
};

// The session object of the running program (null before it is created).
TGeral *SessaoAtual();
inline TGeral &Sessao() { return *SessaoAtual(); }
