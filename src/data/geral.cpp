/*
 * Holds the session object reached through SessaoAtual(), with its start-up, connection settings
 * and a set of text, date, combo-box and permission helpers. InicializaGeral must run first: it
 * picks the configuration folder that Config.ini, Instalacao.ini, ConfigConexao and ConectaBD all
 * read from. ConectaBD then hands ConfigConexao's result and the session's clock to the data
 * module, and Volte, MontaCbb and SelecionaOperacoes read through TConsulta on that connection.
 * MontaCbb fills a combo box through a two-array list model and keeps the source it was filled
 * from as properties on the combo box, so the same list on unchanged data is not read again.
 */
#include "data/geral.h"

#include "data/consulta.h"
#include "data/dm.h"
#include "data/erros.h"
#include "data/http.h"
#include "data/pastaconfig.h"
#include "data/servicos.h"
#include "versao.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>

namespace {
// The most recently constructed TGeral; null before the first one and after it is destroyed.
TGeral *g_sessao = nullptr;
} // namespace

TGeral *SessaoAtual()
{
    return g_sessao;
}

TGeral::TGeral()
{
    g_sessao = this;
}

TGeral::~TGeral()
{
    // Only the session still registered clears the pointer, so destroying an older TGeral leaves a
    // newer one reachable.
    if (g_sessao == this)
        g_sessao = nullptr;
}

void TGeral::LimpaUsuario()
{
    nmLogin.clear();
    dsSenha.clear();
    Nome.clear();
    CPF.clear();
    nmFilial.clear();
    // Every identifier goes back to 0, the value the rest of the class treats as "none"
    // (SelecionaOperacoes returns early on it, for instance).
    idUsuario = idFilialUsuario = idFilialAdministrativaUsuario = idLocal = idDepartamento = 0;
    idFuncionarioLogado = idCargoFuncionario = idCargoNivelFuncionario = 0;
    Logado = false;
    FuncionarioTemHorario = DiaComRegraDefinida = false;
    Permissoes.clear();
    Negacoes.clear();
}

void TGeral::InicializaGeral()
{
    // 2. permission lists
    Permissoes.clear();
    Negacoes.clear();
    // 3. version digits from the build
    nnVersao1 = QStringLiteral(VELTO_VERSAO_1);
    nnVersao2 = QStringLiteral(VELTO_VERSAO_2);
    nnVersao3 = QStringLiteral(VELTO_VERSAO_3);
    nnVersao4 = QStringLiteral(VELTO_VERSAO_4);
    if (nnVersao4.isEmpty())
        nnVersao4 = QStringLiteral("0");
    Versao = nnVersao1 + u'.' + nnVersao2 + u'.' + nnVersao3 + u'.' + nnVersao4;
    // 4. configuration folder: the all-users one, else the user's, else the
    // executable's (data/pastaconfig.h); without one the program ends
    const TPastaConfiguracao pastaConfig = EscolhePastaConfiguracao(
        BasesPastaConfiguracao(), QStringLiteral("Zeduvuzovov/") + NomeDaPastaTemporaria + u'/');
    PastaTemporaria = pastaConfig.pasta;
    // An empty folder means no candidate could be used; the message is shown, the program is told
    // to end, and Ini is left unset, so every later Ini check in this class falls back to
    // defaults.
    if (PastaTemporaria.isEmpty()) {
        MSG_OK(pastaConfig.erro, true);
        servicos().encerrarPrograma(1);
        return;
    }
    // Instalacao.ini is the file ConfigConexao reads the server account's user and password from.
    RestringeAoDono(PastaTemporaria + QStringLiteral("Instalacao.ini"));
    // 5. Config.ini
    Ini = std::make_unique<TArquivoIni>(PastaTemporaria + QStringLiteral("Config.ini"));
    // 6. the default server
    Servidor = QStringLiteral(VELTO_SERVIDOR_PADRAO);
    DataBase = QStringLiteral("doRozerozovoz");
    // 7. the portal page on the group's web server
    PaginaDeSuporte = EnderecoWeb(QStringLiteral("/Portal"));
}

THttp &TGeral::Http()
{
    // Created on first use and kept for the session's lifetime; every caller shares this one
    // instance.
    if (!m_http)
        m_http = std::make_unique<THttp>();
    return *m_http;
}

QString TGeral::HostWeb() const
{
    // Config.ini's [Web] Host wins over the built-in host; without Ini (start-up failed) only the
    // built-in one is used.
    QString host = Ini ? Ini->valor(QStringLiteral("Web"), QStringLiteral("Host")).trimmed() : QString();
    if (host.isEmpty())
        host = QStringLiteral(VELTO_HOST_WEB);
    // Every trailing slash is dropped so EnderecoWeb can add exactly one, e.g. "host:8080//"
    // becomes "host:8080".
    while (host.endsWith(u'/'))
        host.chop(1);
    return host;
}

QString TGeral::EnderecoWeb(const QString &caminho) const
{
    const QString host = HostWeb();
    const QString base = host.contains(QStringLiteral("://")) ? host : QStringLiteral("http://") + host;
    if (caminho.isEmpty() || caminho.startsWith(u'/'))
        return base + caminho;
    return base + u'/' + caminho;
}

TArquivoIni TGeral::Instalacao() const
{
    // Read anew on each call, so edits to Instalacao.ini made while the program runs are seen.
    return TArquivoIni(PastaTemporaria + QStringLiteral("Instalacao.ini"));
}

QString TGeral::DriverPadrao() const
{
    const QString driver = Instalacao().valor(QStringLiteral("BancoCorporativo"), QStringLiteral("Driver")).trimmed();
    return driver.isEmpty() ? QStringLiteral("Embutido") : driver;
}

TConfigConexao TGeral::ConfigConexao() const
{
    TConfigConexao c;
    // The session's own driver wins; otherwise Instalacao.ini's, otherwise "Embutido". Any name
    // other than "SQLServer" (any case) selects the embedded engine.
    const QString driver = Conexao.Driver.trimmed().isEmpty() ? DriverPadrao() : Conexao.Driver.trimmed();
    const bool sqlServer = driver.compare(QStringLiteral("SQLServer"), Qt::CaseInsensitive) == 0;
    c.motor = sqlServer ? TDialeto::Motor::SqlServer : TDialeto::Motor::Embutido;
    c.servidor = Servidor;
    c.database = DataBase;
    c.pasta = PastaTemporaria;
    c.aplicacao = nmSistema;
    c.dadosIniciais = DadosDemo ? TDadosIniciais::Demo : TDadosIniciais::Administrador;
    if (sqlServer) {
        // The fixed account is written only by the installation, beside Config.ini.
        const TArquivoIni inst = Instalacao();
        const QString secao = QStringLiteral("BancoCorporativo");
        c.usuario = inst.valor(secao, QStringLiteral("Usuario"));
        c.senha = inst.valor(secao, QStringLiteral("Senha"));
        c.driverOdbc = inst.valor(secao, QStringLiteral("DriverOdbc"), QStringLiteral("FreeTDS"));
        bool numero = false;
        const int tempo = inst.valor(secao, QStringLiteral("TempoLimiteLogin")).trimmed().toInt(&numero);
        // Only a positive whole number replaces the default login time-out; "0", "-5" or "abc"
        // leave it unchanged.
        if (numero && tempo > 0)
            c.tempoLimiteLogin = tempo;
    }
    return c;
}

bool TGeral::ConectaBD(QString &erro)
{
    erro.clear();
    if (!DM()) {
        erro = QStringLiteral("O módulo de dados não foi criado.");
        return false;
    }
    // A configuration file that did not read is not taken for an empty one.
    const TArquivoIni instalacao = Instalacao();
    // Config.ini is checked before Instalacao.ini, so when both fail the message names Config.ini;
    // a file that failed to read stops the connection instead of giving empty settings.
    const TArquivoIni *ilegivel = Ini && !Ini->lido() ? Ini.get() : !instalacao.lido() ? &instalacao : nullptr;
    if (ilegivel) {
        erro = QStringLiteral("O arquivo de configuração não pode ser lido: %1 (%2)")
                   .arg(ilegivel->caminho(), ilegivel->erro());
        // The data module is closed so no earlier connection stays open beside the reported
        // failure.
        DM()->fecha();
        return false;
    }
    // The clock is set before connecting so anything the connection does with today's date uses
    // the session clock.
    DM()->defineRelogio(&m_relogio);
    return DM()->conecta(ConfigConexao(), &erro);
}

void TGeral::PreparaQueryRapida(TConsulta &consulta)
{
    consulta.defineSoAvanco(true);
}

QVariant TGeral::Volte(const QString &sql, const QString &coluna, const QVariantMap &valores)
{
    TConsulta q(sql);
    // Forward-only reading is enough since only the first row is read.
    PreparaQueryRapida(q);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bind(it.key(), it.value());
    q.abre();
    // No row gives an invalid QVariant, which the second overload treats as null.
    if (!q.proximo())
        return {};
    return q.valor(coluna);
}

QVariant TGeral::Volte(const QString &sql, const QString &coluna, const QVariant &padrao, const QVariantMap &valores)
{
    const QVariant v = Volte(sql, coluna, valores);
    // A row whose column is NULL and no row at all both give `padrao`.
    return v.isNull() ? padrao : v;
}

QDateTime TGeral::DataServidor()
{
    return Volte(QStringLiteral("Select GetDate() Data "), QStringLiteral("Data")).toDateTime();
}

void TGeral::SalvaTextoSQL(const TConsulta &consulta, const QString &arquivo, const QString &pastaAlternativa)
{
    SalvaTextoSQL(consulta.texto(), arquivo, pastaAlternativa);
}

void TGeral::SalvaTextoSQL(const QString &sql, const QString &arquivo, const QString &pastaAlternativa)
{
    QString pasta = pastaAlternativa;
    if (pasta.isEmpty() && Ini)
        pasta = Ini->valor(QStringLiteral("Ovrin"), QStringLiteral("CaminhoSalvarTextoSQL"));
    // Without a folder given or configured, nothing is written and no error is raised.
    if (pasta.isEmpty())
        return;
    if (!pasta.endsWith(u'/') && !pasta.endsWith(u'\\'))
        pasta += u'/';
    // The file name is the program's own; keep it inside the folder.
    const QString nome = QFileInfo(Sistema + u'_' + arquivo).fileName();
    QFile f(pasta + nome);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw ErroVelto(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(f.fileName(), f.errorString()));
    QTextStream(&f) << sql << '\n';
}

QVariant TGeral::IIF(bool condicao, const QVariant &seVerdadeiro, const QVariant &seFalso)
{
    return condicao ? seVerdadeiro : seFalso;
}

QString TGeral::CompletaString(const QString &texto, int tamanho, QChar preenchimento, bool aDireita)
{
    QString s = texto;
    // Pads on the chosen side up to `tamanho`, then cuts to `tamanho`: "42", 5, '0', left gives
    // "00042"; "abcdef", 3 gives "abc"; a negative size gives "".
    while (s.size() < tamanho) {
        if (aDireita)
            s.append(preenchimento);
        else
            s.prepend(preenchimento);
    }
    return s.left(qMax(0, tamanho));
}

QString TGeral::RetornaNumeros(const QString &texto)
{
    QString s;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9')
            s.append(c);
    return s;
}

QDateTime TGeral::TextoParaDataHora(const QString &texto)
{
    // Day/month/year with a 2- or 4-digit year, then an optional time with optional seconds and up
    // to three fraction digits after "." or ",".
    static const QRegularExpression reData(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d{1,3}))?)?)?$"));
    static const QRegularExpression reHora(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d{1,3}))?)?$"));
    const QString t = texto.trimmed();
    auto hora = [](const QRegularExpressionMatch &m, int g) -> QTime {
        // Group g is the hour; with no hour the time is midnight. Missing seconds or fraction read
        // as 0 because toInt of an empty capture is 0.
        if (m.captured(g).isEmpty())
            return QTime(0, 0);
        return QTime(m.captured(g).toInt(), m.captured(g + 1).toInt(), m.captured(g + 2).toInt(),
                     m.captured(g + 3).leftJustified(3, u'0').toInt());
    };
    auto m = reData.match(t);
    if (m.hasMatch()) {
        int ano = m.captured(3).toInt();
        // A two-digit year below 50 falls in 2000s, the rest in 1900s: "05" is 2005, "75" is 1975.
        if (m.captured(3).size() == 2)
            ano += ano < 50 ? 2000 : 1900;
        const QDate d(ano, m.captured(2).toInt(), m.captured(1).toInt());
        const QTime h = hora(m, 4);
        // Out-of-range parts such as 31/02 or 25:00 give an invalid QDateTime rather than a
        // clamped one.
        if (!d.isValid() || !h.isValid())
            return {};
        return QDateTime(d, h);
    }
    m = reHora.match(t);
    if (m.hasMatch()) {
        const QTime h = hora(m, 1);
        if (!h.isValid())
            return {};
        // A time on its own is placed on 30/12/1899, the same day ISNULL_DateTime_ToStr treats as
        // "no date".
        return QDateTime(QDate(1899, 12, 30), h);
    }
    return {};
}

bool TGeral::ValidaData(const QString &texto, bool obrigatorio)
{
    // When not required, a text with no digit at all (an empty field or only a mask's separators)
    // counts as valid.
    if (!obrigatorio && RetornaNumeros(texto).isEmpty())
        return true;
    return TextoParaDataHora(texto).isValid();
}

bool TGeral::ValidaHora(const QString &texto, bool obrigatorio)
{
    if (!obrigatorio && RetornaNumeros(texto).isEmpty())
        return true;
    // Unlike TextoParaDataHora, no fraction is accepted here, and "24:00" fails since QTime
    // rejects hour 24.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const auto m = re.match(texto.trimmed());
    if (!m.hasMatch())
        return false;
    return QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()).isValid();
}

bool TGeral::ValidaCPF(const QString &texto)
{
    if (texto.size() != 11)
        return false;
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    bool iguais = true;
    for (QChar c : texto)
        if (c != texto.at(0))
            iguais = false;
    // Eleven equal digits pass the check-digit arithmetic yet are rejected here.
    if (iguais)
        return false;
    auto dig = [&](int i) { return texto.at(i - 1).unicode() - u'0'; };
    int soma = 0;
    for (int i = 1; i <= 9; ++i)
        soma += dig(i) * (11 - i);
    // Weights 10 down to 2 over the first nine digits; a remainder below 2 gives 0. For 111444777
    // the sum is 162, 162 % 11 = 8, so d1 = 11 - 8 = 3.
    int d1 = 11 - soma % 11;
    if (soma % 11 < 2)
        d1 = 0;
    soma = 0;
    for (int i = 1; i <= 9; ++i)
        soma += dig(i) * (12 - i);
    // Weights 11 down to 3, plus twice d1. For 111444777 with d1 = 3: 198 + 6 = 204, 204 % 11 = 6,
    // so d2 = 5; d2 > 9 is the same as a remainder below 2.
    soma += 2 * d1;
    int d2 = 11 - soma % 11;
    if (d2 > 9)
        d2 = 0;
    return dig(10) == d1 && dig(11) == d2;
}

QString TGeral::FormatoQt(const QString &formato)
{
    // d, dd, ddd, dddd, m/mm (month, or minutes right after h/hh), n/nn
    // (minutes), h/hh (hours), s/ss, z/zzz, yy/yyyy, am/pm kept as is.
    QString saida;
    // Set by an hour block and cleared by a day, year, month or minute block, so "m" right after
    // "h" means minutes; separators, seconds and milliseconds leave it as it is.
    bool aposHora = false;
    for (int i = 0; i < formato.size();) {
        const QChar c = formato.at(i).toLower();
        int n = 1;
        // Each run of one letter, in any case, is converted as a block: "dd/mm/yyyy hh:nn" gives
        // "dd/MM/yyyy HH:mm", and "hh:mm" gives "HH:mm".
        while (i + n < formato.size() && formato.at(i + n).toLower() == c)
            ++n;
        const QString bloco = formato.mid(i, n);
        if (c == u'h') {
            saida += QString(n, u'H');
            aposHora = true;
        } else if (c == u'n') {
            saida += QString(n, u'm');
            aposHora = false;
        } else if (c == u'm') {
            saida += aposHora ? QString(n, u'm') : QString(n, u'M');
            aposHora = false;
        } else if (c == u'd' || c == u'y' || c == u's' || c == u'z') {
            saida += bloco.toLower();
            if (c != u's' && c != u'z')
                aposHora = false;
        } else if (c.isLetter()) {
            // Any other letter is quoted so Qt prints it literally instead of reading it as a
            // format code.
            saida += u'\'' + bloco + u'\'';
        } else {
            saida += bloco;
        }
        i += n;
    }
    return saida;
}

QVariant TGeral::ISNULL_DateTime_ToStr(const QVariant &valor, const QString &formato, const QVariant &padrao)
{
    if (valor.isNull() || !valor.isValid())
        return padrao;
    QDateTime d = valor.toDateTime();
    if (!d.isValid() && valor.typeId() == QMetaType::QString)
        d = TConsulta::normaliza(valor).toDateTime();
    // The 30/12/1899 midnight value stands for "no date" and gives `padrao` like a null.
    if (!d.isValid() || d == QDateTime(QDate(1899, 12, 30), QTime(0, 0)))
        return padrao;
    // Round-trips through ValidaData, so a date whose year does not print as 2 or 4 digits also
    // gives `padrao`.
    if (!ValidaData(d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), true))
        return padrao;
    return d.toString(FormatoQt(formato));
}

QString TGeral::RemoveAcento(const QString &texto)
{
    // Compatibility decomposition splits an accented letter into base plus combining mark, so
    // dropping the marks turns "ação" into "acao".
    const QString decomposto = texto.normalized(QString::NormalizationForm_KD);
    QString s;
    for (QChar c : decomposto) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        // Whatever remains outside ASCII becomes '?', e.g. "ß", which has no decomposition.
        s.append(c.unicode() < 128 ? c : QChar(u'?'));
    }
    return s;
}

QString TGeral::TrocaCaracterEspecial(const QString &texto, bool trocarEspeciais)
{
    static const struct {
        const char16_t *de;
        char16_t para;
    } acentos[] = {
        {u"áàãâä", u'a'}, {u"ÁÀÃÂÄ", u'A'}, {u"éèê", u'e'}, {u"ÊÉÈ", u'E'}, {u"íì", u'i'}, {u"ÍÌ", u'I'},
        {u"óòöõô", u'o'}, {u"ÓÒÖÕÔ", u'O'}, {u"úùü", u'u'}, {u"ÚÙÜ", u'u'}, {u"ç", u'c'},  {u"Ç", u'C'},
        {u"ñ", u'n'},     {u"Ñ", u'N'},     {u"ª", u'a'},   {u"º", u'o'},   {u"ï", u'i'},
    };
    static const char16_t especiais[] = {
        0x3C, 0x3E, 0x21, 0x40, 0x23, 0x24, 0x25, 0xA8, 0x26, 0x2A, 0x28, 0x29, 0x2B, 0x3D, 0x7B, 0x7D,
        0x5B, 0x5D, 0x3F, 0x3B, 0x3A, 0x2C, 0x7C, 0x2A, 0x22, 0x7E, 0x5E, 0xB4, 0x60, 0xA8, 0xE6, 0xC6,
        0xF8, 0xA3, 0xD8, 0x192, 0xAA, 0xBA, 0xBF, 0xAE, 0xBD, 0xBC, 0xDF, 0xB5, 0xFE, 0xFD, 0xDD, 0x20,
    };
    QString s = texto;
    // The letter table runs first, so a character in both tables (ª, º) becomes its letter and
    // never '_'.
    for (const auto &a : acentos)
        for (const char16_t *p = a.de; *p; ++p)
            s.replace(QChar(*p), QChar(a.para));
    if (trocarEspeciais)
        for (char16_t c : especiais)
            s.replace(QChar(c), QChar(u'_'));
    return s;
}

QString TGeral::RetornaPastaEspecialDoWindows(int idPasta)
{
    if (idPasta == CSIDL_COMMON_APPDATA) {
        const QStringList l = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
        // Takes the second entry of the system's config locations, the shared one after the user's
        // own; an empty string when there is no second entry.
        return l.size() > 1 ? l.at(1) : QString();
    }
    if (idPasta == CSIDL_LOCAL_APPDATA)
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return {};
}

bool TGeral::SelectDirectory(const QString &titulo, const QString &raiz, QString &pasta)
{
    const QString escolhida = servicos().escolherPasta(titulo, raiz);
    if (escolhida.isEmpty())
        return false;
    pasta = escolhida;
    return true;
}

namespace {

// Where a lookup list keeps what it was filled from, and how many entries it
// got then (an entry added or removed by hand later means it must be filled
// again).
constexpr char kOrigemLista[] = "_veltoOrigemLista";
// Compared with count() in MontaCbb: an entry added or removed by hand changes the count and
// forces a refill even on an unchanged source.
constexpr char kQtdLista[] = "_veltoQtdLista";

// The entries of a lookup list: texts and keys in two arrays, filled in one
// reset (the combo box's own model builds an item and signals a row for
// each entry: seconds for a list of every objective). Entries added, changed
// or removed one by one afterwards work as in the combo box's own model.
class TModeloLista final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // One reset replaces all rows; the per-row extra roles are dropped because they belong to the
    // old rows.
    void define(QList<QString> textos, QList<QVariant> chaves)
    {
        beginResetModel();
        m_textos = std::move(textos);
        m_chaves = std::move(chaves);
        m_outros.clear();
        endResetModel();
    }
    const QList<QString> &textos() const { return m_textos; }
    const QList<QVariant> &chaves() const { return m_chaves; }

    // A flat list: only the invisible root has children.
    int rowCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : int(m_textos.size()); }
    QVariant data(const QModelIndex &i, int papel) const override
    {
        if (!i.isValid() || i.row() >= m_textos.size())
            return {};
        switch (papel) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return m_textos.at(i.row());
        case Qt::UserRole:
            return m_chaves.at(i.row());
        default:
            // QComboBox's itemData uses Qt::UserRole by default, so CbbChave reads the keys array;
            // any other role comes from the sparse map and is invalid when unset.
            return m_outros.value(i.row()).value(papel);
        }
    }
    bool setData(const QModelIndex &i, const QVariant &valor, int papel) override
    {
        if (!i.isValid() || i.row() >= m_textos.size())
            return false;
        if (papel == Qt::DisplayRole || papel == Qt::EditRole)
            m_textos[i.row()] = valor.toString();
        else if (papel == Qt::UserRole)
            m_chaves[i.row()] = valor;
        else
            m_outros[i.row()].insert(papel, valor);
        emit dataChanged(i, i, {papel});
        return true;
    }
    bool insertRows(int linha, int quantas, const QModelIndex &pai) override
    {
        // Rejects a child parent, a start past the end and a non-positive count; inserting at
        // size() appends.
        if (pai.isValid() || linha < 0 || linha > m_textos.size() || quantas <= 0)
            return false;
        beginInsertRows(pai, linha, linha + quantas - 1);
        m_textos.insert(linha, quantas, QString());
        m_chaves.insert(linha, quantas, QVariant());
        desloca(linha, quantas);
        endInsertRows();
        return true;
    }
    bool removeRows(int linha, int quantas, const QModelIndex &pai) override
    {
        if (pai.isValid() || linha < 0 || quantas <= 0 || linha + quantas > m_textos.size())
            return false;
        beginRemoveRows(pai, linha, linha + quantas - 1);
        m_textos.remove(linha, quantas);
        m_chaves.remove(linha, quantas);
        // The removed rows' extra roles are dropped before the later rows shift down over their
        // numbers.
        for (int r = linha; r < linha + quantas; ++r)
            m_outros.remove(r);
        desloca(linha + quantas, -quantas);
        endRemoveRows();
        return true;
    }

private:
    // The other roles' values of the rows from `linha` on move by `passo`.
    void desloca(int linha, int passo)
    {
        if (m_outros.isEmpty())
            return;
        QHash<int, QHash<int, QVariant>> novos;
        for (auto it = m_outros.cbegin(); it != m_outros.cend(); ++it)
            novos.insert(it.key() >= linha ? it.key() + passo : it.key(), it.value());
        m_outros = std::move(novos);
    }

    QList<QString> m_textos;
    QList<QVariant> m_chaves;
    QHash<int, QHash<int, QVariant>> m_outros; // other roles, by row (rare)
};

// What a lookup list is filled from: the statement with its values, the
// columns, the first entry, the day (statements may compare with today) and
// the version of the data. Empty when the connection cannot tell whether the
// data changed (the server): the list is then read every time.
QByteArray origemDaLista(const QString &textoPadrao, const QString &colunaChave, const QString &colunaTexto,
                         const TConsulta &consulta)
{
    TDMPai *dm = DM();
    const QByteArray versao = dm ? dm->versaoDosDados() : QByteArray();
    // The server connection reports no data version, so its lists are never cached.
    if (versao.isEmpty())
        return {};
    // Parts are joined by the unit separator (0x1f) so that texts differing only in where one part
    // ends cannot produce the same source.
    QString origem = consulta.texto() + QChar(0x1f) + textoPadrao + QChar(0x1f) + colunaChave + QChar(0x1f)
        + colunaTexto + QChar(0x1f) + (dm->relogio() ? dm->relogio()->agora().date() : QDate::currentDate()).toString(Qt::ISODate);
    for (auto it = consulta.valores().cbegin(); it != consulta.valores().cend(); ++it)
        origem += QChar(0x1f) + it.key() + u'=' + QString::fromLatin1(it.value().typeName()) + u':' + it.value().toString();
    return versao + '\x1f' + origem.toUtf8();
}

} // namespace

void TGeral::MontaCbb(const QString &textoPadrao, const QString &colunaChave, const QString &colunaTexto,
                      QComboBox *cbb, TConsulta &consulta, bool fecharConsulta)
{
    // Blocks the combo box's signals so refilling and resetting the index does not fire its change
    // handlers.
    const QSignalBlocker bloqueio(cbb);
    // Registers fill their lists for every record shown: a list filled from
    // the same statement on unchanged data is left as it is.
    const QByteArray origem = fecharConsulta ? origemDaLista(textoPadrao, colunaChave, colunaTexto, consulta) : QByteArray();
    if (!origem.isEmpty() && cbb->property(kOrigemLista).toByteArray() == origem
        && cbb->property(kQtdLista).toInt() == cbb->count()) {
        // On a cache hit the entries stay as they are and only the selection goes back to the
        // first entry, as after a refill.
        cbb->setCurrentIndex(cbb->count() > 0 ? 0 : -1);
        return;
    }
    consulta.abre();
    const QSqlRecord registro = consulta.registro();
    const int chave = registro.indexOf(colunaChave), texto = registro.indexOf(colunaTexto);
    // A missing key or text column raises ErroBanco naming the column and carrying the statement.
    if (chave < 0 || texto < 0)
        throw ErroBanco(QStringLiteral("Campo '%1' não encontrado.").arg(chave < 0 ? colunaChave : colunaTexto),
                        consulta.texto());
    QList<QString> textos;
    QList<QVariant> chaves;
    if (!textoPadrao.isEmpty()) {
        textos.append(textoPadrao);
        // The default entry gets key 0, so CbbChave returns 0 when it is chosen.
        chaves.append(0);
    }
    while (consulta.proximo()) {
        textos.append(consulta.valor(texto).toString().trimmed());
        // Keys are stored as integers; a non-numeric key column reads as 0.
        chaves.append(consulta.valor(chave).toInt());
    }
    // The same entries (read again from the server, say) are left alone:
    // the views keep their state and nothing is built again.
    auto *modelo = dynamic_cast<TModeloLista *>(cbb->model());
    if (!modelo || modelo->textos() != textos || modelo->chaves() != chaves) {
        if (!modelo) {
            // A combo box still on another model gets a new TModeloLista owned by the combo box;
            // later calls reuse it.
            modelo = new TModeloLista(cbb);
            cbb->setModel(modelo);
        }
        modelo->define(std::move(textos), std::move(chaves));
    }
    cbb->setCurrentIndex(cbb->count() > 0 ? 0 : -1);
    // Stored even when empty, which clears a previous source so the next call reads again.
    cbb->setProperty(kOrigemLista, origem);
    cbb->setProperty(kQtdLista, cbb->count());
    if (fecharConsulta)
        consulta.fecha();
}

int TGeral::CbbChave(const QComboBox *cbb)
{
    // -1 means no combo box or no selection, distinct from the default entry's 0.
    if (!cbb || cbb->currentIndex() < 0)
        return -1;
    return cbb->itemData(cbb->currentIndex()).toInt();
}

QString TGeral::CbbChaveStr(const QComboBox *cbb)
{
    return QString::number(CbbChave(cbb));
}

int TGeral::CbbIndiceDoObjeto(const QComboBox *cbb, int chave)
{
    // With the list model the keys array is scanned directly; any other model is read item by
    // item. Either way the first matching key wins and -1 means none.
    if (const auto *modelo = cbb ? dynamic_cast<const TModeloLista *>(cbb->model()) : nullptr) {
        const QList<QVariant> &chaves = modelo->chaves();
        for (int i = 0; i < chaves.size(); ++i)
            if (chaves.at(i).toInt() == chave)
                return i;
        return -1;
    }
    for (int i = 0; cbb && i < cbb->count(); ++i)
        if (cbb->itemData(i).toInt() == chave)
            return i;
    return -1;
}

void TGeral::AdicionaColuna(const QString &campo, const QString &titulo, int largura, IGradeDados *grade,
                            TFormatoColunaDbGrid formato)
{
    if (grade)
        grade->adicionaColuna(campo, titulo, largura, formato);
}

void TGeral::AdicionaColuna(const QString &campo, const QString &titulo, int largura, IGradeDados *grade, int formato)
{
    // Numbers outside 0 to 5 fall back to format 0.
    AdicionaColuna(campo, titulo, largura, grade,
                   static_cast<TFormatoColunaDbGrid>(formato >= 0 && formato <= 5 ? formato : 0));
}

int TGeral::MSG_OK(const QString &texto, bool erro)
{
    return servicos().caixaMensagem(texto, erro ? IServicos::Icone::Erro : IServicos::Icone::Informacao, false);
}

int TGeral::MSG_SIM_NAO(const QString &texto)
{
    return servicos().caixaMensagem(texto, IServicos::Icone::Pergunta, true);
}

// Has no effect here; TAguarde's constructor calls it with the text to show.
void TGeral::MSG_Carregando(const QString &) {}

// Has no effect here; TAguarde's destructor calls it.
void TGeral::CarregandoFechar() {}

TAguarde::TAguarde(const QString &texto)
{
    // Without a current session nothing is shown and nothing needs closing.
    if (TGeral *s = SessaoAtual())
        s->MSG_Carregando(texto);
}

TAguarde::~TAguarde()
{
    if (TGeral *s = SessaoAtual())
        s->CarregandoFechar();
}

QString TGeral::DigestoSenha(const QString &senha)
{
    QByteArray ascii;
    ascii.reserve(senha.size());
    for (QChar c : senha)
        ascii.append(c.unicode() < 128 ? char(c.unicode()) : '?');
    // The result is 32 uppercase hex characters.
    return QString::fromLatin1(QCryptographicHash::hash(ascii, QCryptographicHash::Md5).toHex().toUpper());
}

// ---------------------------------------------------------------------------
// Permissions

bool TGeral::ServidorLivre() const
{
    // Only a server name containing that exact text can be free, and then only when
    // Instalacao.ini's flag converts to true (any text other than empty, "0" or "false").
    if (!Servidor.contains(QStringLiteral("DBX7731")))
        return false;
    return QVariant(Instalacao().valor(QStringLiteral("Instalacao"), QStringLiteral("PermitirServidorLivre"))).toBool();
}

void TGeral::SelecionaOperacoes()
{
    // Without a logged-in user the lists are left as they are.
    if (idUsuario <= 0)
        return;
    TConsulta q;
    q.add(QStringLiteral("SELECT O.cdOperacao, G.flExclusao"))
        .add(QStringLiteral("FROM SegUsuario U WITH (NOLOCK), SegUsuarioGrupo UG WITH (NOLOCK), SegGrupo G WITH (NOLOCK),"))
        .add(QStringLiteral("     SegOperacaoGrupo OG WITH (NOLOCK), SegOperacao O WITH (NOLOCK)"))
        .add(QStringLiteral("WHERE UG.idPessoa = U.idPessoa AND UG.idGrupo = G.idGrupo AND OG.idGrupo = G.idGrupo"))
        .add(QStringLiteral("  AND OG.idOperacao = O.idOperacao AND U.idPessoa = :idUsuario"))
        .bind(QStringLiteral("idUsuario"), idUsuario);
    q.abre();
    Permissoes.clear();
    Negacoes.clear();
    while (q.proximo()) {
        const QString codigo = q.valor(QStringLiteral("cdOperacao")).toString().trimmed();
        const QVariant fl = q.valor(QStringLiteral("flExclusao"));
        bool numero = false;
        // A NULL flag or a non-numeric one leaves `numero` false and the row is skipped.
        const int exclusao = fl.isNull() ? -1 : fl.toInt(&numero);
        if (!numero)
            continue; // neither grant nor denial
        // 0 grants, 1 denies; any other number is ignored.
        if (exclusao == 0)
            Permissoes.append(codigo);
        else if (exclusao == 1)
            Negacoes.append(codigo);
    }
}

bool TGeral::Permitido(int codigo) const
{
    const QString texto = QString::number(codigo);
    // Code 0 is always allowed; otherwise a denial from any group outweighs a grant from another.
    return codigo == 0 || (Permissoes.contains(texto) && !Negacoes.contains(texto));
}
