/*
 * Finds releases of this system in segVersaoSistema, downloads the installer, checks it against
 * the release's SHA-256 and starts it. VerificaAtualizacao takes the newest release above the
 * program's own version key and decides whether it is mandatory or offered. InstalaVersao installs
 * one of the two newest active releases behind a modal progress window. Both go through instala,
 * which keeps the destination under the local folder and requires a valid digest before baixa (two
 * sources, temporary file, digest check, rename) and iniciaInstalador (hash again, exec bits,
 * start). Progress goes through optional TProgressoAtualizacao callbacks; ProgressoEm builds them
 * over widgets.
 */
#include "app/versoes.h"

#include "data/consulta.h"
#include "data/dm.h"
#include "data/erros.h"
#include "data/geral.h"
#include "data/http.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

namespace Versoes {

// The pause shown before downloading a mandatory update. It can be changed, and zero or less skips
// the pause (see espera).
int EsperaObrigatoriaMs = 2000;

namespace {

const QString TextoBaixando = QStringLiteral("Baixando o arquivo de instalação...");

// Builds an SQL text "n1.n2.n3.n4" for the release table under the given alias.
QString digitos(const QString &alias)
{
    const TDialeto &d = DM()->dialeto();
    return d.concat({QStringLiteral("CAST(%1.nnVersao1 AS VARCHAR(2))").arg(alias), QStringLiteral("'.'"),
                     QStringLiteral("CAST(%1.nnVersao2 AS VARCHAR(2))").arg(alias), QStringLiteral("'.'"),
                     QStringLiteral("CAST(%1.nnVersao3 AS VARCHAR(2))").arg(alias), QStringLiteral("'.'"),
                     QStringLiteral("CAST(%1.nnVersao4 AS VARCHAR(2))").arg(alias)});
}

QString ordemDigitos(const QString &alias)
{
    // Sorts by the numeric parts, newest first, so 1.10 comes before 1.9.
    return QStringLiteral("%1.nnVersao1 DESC, %1.nnVersao2 DESC, %1.nnVersao3 DESC, %1.nnVersao4 DESC").arg(alias);
}

QString texto(const TConsulta &q, const QString &coluna)
{
    return q.valor(coluna).toString().trimmed();
}

// comObrigatoria is false for UltimasAtivas, whose query has no PossuiUltimaObrigatoria column;
// the field then keeps its default.
TVersaoSistema leVersao(const TConsulta &q, bool comObrigatoria)
{
    TVersaoSistema v;
    v.nnVersao = texto(q, QStringLiteral("nnVersao"));
    v.flVersaoMinima = q.valor(QStringLiteral("flVersaoMinima")).toInt() != 0;
    if (comObrigatoria)
        v.PossuiUltimaObrigatoria =
            texto(q, QStringLiteral("PossuiUltimaObrigatoria")).compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0;
    v.dsArquivoOrigem1 = texto(q, QStringLiteral("dsArquivoOrigem1"));
    v.dsArquivoOrigem2 = texto(q, QStringLiteral("dsArquivoOrigem2"));
    v.dsArquivoDestino = texto(q, QStringLiteral("dsArquivoDestino"));
    v.dsParametros = texto(q, QStringLiteral("dsParametros"));
    // The digest column is this program's addition to the release table; a
    // server without it gives releases that cannot be verified.
    if (q.registro().indexOf(QStringLiteral("dsHashSHA256")) >= 0)
        v.dsHashSHA256 = texto(q, QStringLiteral("dsHashSHA256"));
    return v;
}

QString mensagemFalhaDownload()
{
    return QStringLiteral("Não foi possível baixar o arquivo de instalação.\r"
                          "Baixe da internet e faça a instalação manualmente.\r\r"
                          "Endereço: ")
        + Sessao().PaginaDeSuporte;
}

QString mensagemRecusa(const QString &motivo)
{
    return motivo
        + QStringLiteral("\rPor segurança, o instalador não será executado.\r"
                         "Baixe da internet e faça a instalação manualmente.\r\r"
                         "Endereço: ")
        + Sessao().PaginaDeSuporte;
}

void espera(int ms)
{
    if (ms <= 0)
        return;
    // A local loop waits for the timer; user input is excluded, so clicks and keys are not handled
    // during the pause, but timers and painting go on.
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec(QEventLoop::ExcludeUserInputEvents);
}

// What became of an installer download.
enum class Download { Baixado, Falhou, NaoConfere, Cancelado };

// Wide characters on Windows and the 8-bit file-name encoding elsewhere, so std::filesystem sees
// the same file QFile used.
std::filesystem::path caminhoNativo(const QString &arquivo)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(arquivo.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(arquivo).toStdString());
#endif
}

// The SHA-256 of a file, in hexadecimal; empty when it cannot be read.
QString digestoDoArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f))
        return {};
    // Lower-case hex; every comparison against the release digest ignores case.
    return QString::fromLatin1(h.result().toHex());
}

// Gets the installer from the first address, else the second, streaming it
// to a file beside `arquivo`; only a file that matches the release's digest
// replaces `arquivo`. A download cancelled by the user tries nothing else.
Download baixa(const TVersaoSistema &v, const QString &arquivo, const TProgressoAtualizacao *progresso)
{
    THttp &http = Sessao().Http();
    const QString temporario = arquivo + QStringLiteral(".baixando");
    if (progresso && progresso->baixando)
        progresso->baixando(true);
    // On every return the temporary file is deleted and baixando(false) is called. After a
    // successful rename, the temporary file no longer exists.
    const auto fim = qScopeGuard([&]() {
        QFile::remove(temporario);
        if (progresso && progresso->baixando)
            progresso->baixando(false);
    });
    bool naoConfere = false;
    // The two sources are tried in order and empty ones are skipped; with both empty, the result
    // is Falhou.
    for (const QString &origem : {v.dsArquivoOrigem1, v.dsArquivoOrigem2}) {
        if (origem.isEmpty())
            continue;
        QMetaObject::Connection inicio;
        qint64 maximo = 0;
        if (progresso) {
            // The size announcement sets maximo for this source only. A size of zero or less
            // leaves the bar without a range and hides the percentage.
            inicio = QObject::connect(&http, &THttp::transferenciaIniciada, &http, [&](qint64 tamanho) {
                maximo = tamanho > 0 ? tamanho : 0;
                if (maximo > 0 && progresso->inicio)
                    progresso->inicio(maximo);
            });
        }
        const THttp::Progresso aoProgredir = [&](qint64 recebidos, qint64) {
            if (!progresso || maximo <= 0)
                return;
            if (progresso->posicao)
                progresso->posicao(recebidos);
            if (progresso->status)
                progresso->status(TextoBaixando + QStringLiteral("  ")
                                  + QLocale().toString(double(recebidos) / double(maximo) * 100.0, 'f', 2) + u'%');
        };
        bool obtido = false;
        bool cancelado = false;
        try {
            http.baixaArquivo(origem, temporario, aoProgredir);
            obtido = true;
        } catch (const ErroHttp &e) {
            // Only a cancelled ErroHttp stops the loop; any other error moves on to the next
            // source.
            cancelado = e.cancelada();
        } catch (const std::exception &) {
        }
        // The connection captures this iteration's maximo by reference, so it is cut before the
        // variable goes out of scope.
        QObject::disconnect(inicio);
        if (cancelado)
            return Download::Cancelado;
        if (!obtido)
            continue;
        if (digestoDoArquivo(temporario).compare(v.dsHashSHA256, Qt::CaseInsensitive) != 0) {
            naoConfere = true;
            // A source that delivered the wrong bytes is remembered. If no later source succeeds,
            // the result is NaoConfere even when the later one failed to download: source 1
            // mismatched and source 2 down gives NaoConfere.
            QFile::remove(temporario);
            continue;
        }
        // Renamed over the destination in one step (the old file stays if this fails).
        std::error_code erro;
        std::filesystem::rename(caminhoNativo(temporario), caminhoNativo(arquivo), erro);
        // A failed rename moves on to download again from the next source.
        if (erro)
            continue;
        return Download::Baixado;
    }
    return naoConfere ? Download::NaoConfere : Download::Falhou;
}

// Checks the file once more, makes it runnable and starts it.
bool iniciaInstalador(const TVersaoSistema &v, const QString &arquivo)
{
    const QString digesto = digestoDoArquivo(arquivo);
    // The file at its final path is hashed again, so a file replaced after the download is never
    // started.
    if (digesto.isEmpty() || digesto.compare(v.dsHashSHA256, Qt::CaseInsensitive) != 0)
        return false;
    QFile f(arquivo);
    // The execute bits matter on systems that use them; the result of setPermissions is not
    // checked.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    TGeral &s = Sessao();
    QStringList argumentos = LinhaDeComando(arquivo, v.dsParametros);
    // LinhaDeComando puts the native path first, so takeFirst gives the program and leaves its
    // arguments.
    const QString programa = argumentos.takeFirst();
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Any inherited value is removed first, so the installer gets the variable only when the
    // session has a password.
    ambiente.remove(QString::fromLatin1(VariavelSenha));
    if (!s.dsSenha.isEmpty())
        ambiente.insert(QString::fromLatin1(VariavelSenha), s.dsSenha);
    s.servicos().iniciarProcesso(programa, argumentos, ambiente);
    return true;
}

QString mensagemSemDigesto(const QString &versao)
{
    return QStringLiteral("A versão ") + versao
        + QStringLiteral(" não pode ser verificada: o instalador não tem a assinatura (SHA-256) registrada.\r"
                         "Ela deve ser instalada pela equipe de suporte.\r\r"
                         "Endereço: ")
        + Sessao().PaginaDeSuporte;
}

// What the caller does next. A release that cannot be verified is left to
// the support team and never ends the program, mandatory or not. A download
// the user cancelled is reported by nobody.
enum class Resultado { Instalou, NaoInstalou, Recusou, NaoVerificavel, Cancelado };

// Local file, digest, download and start, shared by the update check and the
// install actions. Reports failures to the user.
Resultado instala(const TVersaoSistema &v, const TProgressoAtualizacao *progresso, bool obrigatoria)
{
    // Checks run from the cheapest to the costliest: empty destination, then a path outside the
    // local folder, then a missing digest. All of these come before any folder is created or any
    // byte is downloaded.
    TGeral &s = Sessao();
    auto status = [&](const QString &t) {
        if (progresso && progresso->status)
            progresso->status(t);
    };
    QString arquivo;
    // A release registered without an installer has nothing to download.
    if (v.dsArquivoDestino.trimmed().isEmpty()) {
        s.MSG_OK(mensagemFalhaDownload(), true);
        return Resultado::Recusou;
    }
    if (!ArquivoLocal(v.dsArquivoDestino, arquivo)) {
        s.MSG_OK(mensagemRecusa(QStringLiteral("O destino do arquivo de instalação registrado para a versão ")
                                + v.nnVersao + QStringLiteral(" não é válido.")),
                 true);
        return Resultado::Recusou;
    }
    if (!DigestoValido(v.dsHashSHA256)) {
        s.MSG_OK(mensagemSemDigesto(v.nnVersao), true);
        return Resultado::NaoVerificavel;
    }
    const QString pasta = QFileInfo(arquivo).absolutePath();
    if (!QDir(pasta).exists())
        QDir().mkpath(pasta);

    if (obrigatoria) {
        status(QStringLiteral("Atualização obrigatória encontrada!"));
        // The pause only happens for a mandatory update, after its message is shown.
        espera(EsperaObrigatoriaMs);
    }
    status(TextoBaixando);
    switch (baixa(v, arquivo, progresso)) {
    case Download::Falhou:
        s.MSG_OK(mensagemFalhaDownload(), true);
        return Resultado::Recusou;
    case Download::NaoConfere:
        s.MSG_OK(mensagemRecusa(QStringLiteral("O arquivo de instalação baixado não confere com a assinatura "
                                               "(SHA-256) registrada para a versão ")
                                + v.nnVersao + u'.'),
                 true);
        return Resultado::Recusou;
    case Download::Cancelado:
        return Resultado::Cancelado;
    case Download::Baixado:
        break;
    }
    // A download reported as done whose file is missing ends quietly, with no message.
    if (!QFileInfo::exists(arquivo))
        return Resultado::NaoInstalou;
    if (!iniciaInstalador(v, arquivo)) {
        s.MSG_OK(mensagemRecusa(QStringLiteral("O arquivo de instalação gravado não confere com a assinatura "
                                               "(SHA-256) registrada para a versão ")
                                + v.nnVersao + u'.'),
                 true);
        return Resultado::Recusou;
    }
    return Resultado::Instalou;
}

} // namespace

// Four parts of two digits each make one number. The key must match ExpressaoChave for the
// comparisons in UltimaPendente to hold.
qint64 ChaveVersao(const QString &d1, const QString &d2, const QString &d3, const QString &d4)
{
    QString chave;
    for (const QString &d : {d1, d2, d3, d4})
        chave += TGeral::CompletaString(d.trimmed(), 2, u'0', false);
    return chave.toLongLong();
}

qint64 ChaveVersaoPrograma()
{
    const TGeral &s = Sessao();
    return ChaveVersao(s.nnVersao1, s.nnVersao2, s.nnVersao3, s.nnVersao4);
}

QString ExpressaoChave(const QString &alias)
{
    const TDialeto &d = DM()->dialeto();
    QStringList pares;
    for (int i = 1; i <= 4; ++i)
        pares << QStringLiteral("RIGHT(%1, 2)")
                     .arg(d.concat({QStringLiteral("'00'"), QStringLiteral("CAST(%1.nnVersao%2 AS VARCHAR(2))").arg(alias).arg(i)}));
    return QStringLiteral("CAST(%1 AS INT)").arg(d.concat(pares));
}

bool UltimaPendente(TVersaoSistema &versao)
{
    TConsulta q;
    q.add(QStringLiteral("SELECT TOP 1 S.idSistema, S.nmSistema, %1 AS nnVersao, V.*,").arg(digitos(QStringLiteral("V"))))
        .add(QStringLiteral("       CASE WHEN ISNULL((SELECT TOP 1 %1 FROM segVersaoSistema V2 WITH (NOLOCK)")
                 .arg(ExpressaoChave(QStringLiteral("V2"))))
        .add(QStringLiteral("                         WHERE V2.idSistema = S.idSistema AND V2.flVersaoMinima = 1"))
        .add(QStringLiteral("                         ORDER BY %1), 0) > :chave").arg(ordemDigitos(QStringLiteral("V2"))))
        .add(QStringLiteral("            THEN 'FALSE' ELSE 'TRUE' END AS PossuiUltimaObrigatoria"))
        .add(QStringLiteral("FROM segVersaoSistema V WITH (NOLOCK), segSistema S WITH (NOLOCK)"))
        .add(QStringLiteral("WHERE V.idSistema = S.idSistema"))
        .add(QStringLiteral("  AND S.nmSistema = :nmSistema"))
        .add(QStringLiteral("  AND %1 > :chave").arg(ExpressaoChave(QStringLiteral("V"))))
        .add(QStringLiteral("  AND V.flAtiva = 1 AND S.flAtiva = 1"))
        .add(QStringLiteral("ORDER BY %1").arg(ordemDigitos(QStringLiteral("V"))))
        .bind(QStringLiteral("chave"), ChaveVersaoPrograma())
        .bind(QStringLiteral("nmSistema"), Sessao().nmSistema);
    q.abre();
    if (!q.proximo())
        return false;
    versao = leVersao(q, true);
    return true;
}

QList<TVersaoSistema> UltimasAtivas(int quantas)
{
    TConsulta q;
    // The newest active releases, with no regard to the program's own version; quantas is written
    // into the SQL text as a number.
    q.add(QStringLiteral("SELECT TOP %1 S.idSistema, S.nmSistema, %2 AS nnVersao, V.*")
              .arg(quantas)
              .arg(digitos(QStringLiteral("V"))))
        .add(QStringLiteral("FROM segVersaoSistema V WITH (NOLOCK), segSistema S WITH (NOLOCK)"))
        .add(QStringLiteral("WHERE V.idSistema = S.idSistema"))
        .add(QStringLiteral("  AND S.nmSistema = :nmSistema"))
        .add(QStringLiteral("  AND V.flAtiva = 1 AND S.flAtiva = 1"))
        .add(QStringLiteral("ORDER BY %1").arg(ordemDigitos(QStringLiteral("V"))))
        .bind(QStringLiteral("nmSistema"), Sessao().nmSistema);
    q.abre();
    QList<TVersaoSistema> lista;
    while (q.proximo())
        lista.append(leVersao(q, false));
    return lista;
}

QString PastaLocal()
{
    // The local application-data folder, or the program's folder when there is none. It always
    // ends in '/'.
    QString pasta = TGeral::RetornaPastaEspecialDoWindows(TGeral::CSIDL_LOCAL_APPDATA);
    if (pasta.isEmpty())
        pasta = QCoreApplication::applicationDirPath();
    pasta = QDir::fromNativeSeparators(pasta);
    if (!pasta.endsWith(u'/'))
        pasta += u'/';
    return pasta;
}

bool ArquivoLocal(const QString &destino, QString &arquivo)
{
    // Release rows write Windows paths ("Velto\Setup.exe"); either separator is taken.
    QString relativo = destino.trimmed();
    relativo.replace(u'\\', u'/');
    static const QRegularExpression unidade(QStringLiteral("^[A-Za-z]:"));
    // Rejects empty, rooted and drive-letter paths, so "C:x.exe" and "\Setup.exe" both fail.
    if (relativo.isEmpty() || relativo.startsWith(u'/') || unidade.match(relativo).hasMatch())
        return false;
    // Empty segments are dropped, so "Velto\\Setup.exe" becomes "Velto/Setup.exe" under
    // PastaLocal.
    const QStringList partes = relativo.split(u'/', Qt::SkipEmptyParts);
    if (partes.isEmpty())
        return false;
    for (const QString &p : partes)
        if (p == QStringLiteral("..") || p == QStringLiteral("."))
            return false;
    const QString pasta = QDir::cleanPath(PastaLocal());
    const QString caminho = QDir::cleanPath(pasta + u'/' + partes.join(u'/'));
    // After cleanPath, the result must still lie inside the local folder itself, not just share
    // its name as a prefix.
    if (!caminho.startsWith(pasta + u'/'))
        return false;
    arquivo = caminho;
    return true;
}

bool DigestoValido(const QString &digesto)
{
    // Exactly 64 hex digits, in either case; anything else, empty included, is not a digest.
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    return hex.match(digesto).hasMatch();
}

QStringList LinhaDeComando(const QString &arquivo, const QString &dsParametros)
{
    const TGeral &s = Sessao();
    QStringList l{QDir::toNativeSeparators(arquivo)};
    l << QProcess::splitCommand(dsParametros);
    // Login and Filial always come after the release's own parameters.
    l << QStringLiteral("Login=") + s.nmLogin << QStringLiteral("Filial=") + QString::number(s.idFilialUsuario);
    return l;
}

// Returns true only when the end of the program has been asked for.
bool VerificaAtualizacao()
{
    TGeral &s = Sessao();
    const TProgressoAtualizacao &progresso = Ganchos().progressoAtualizacao;
    auto status = [&](const QString &t) {
        if (progresso.status)
            progresso.status(t);
    };
    status(QStringLiteral("Procurando atualizações..."));
    TVersaoSistema v;
    if (!UltimaPendente(v))
        return false;
    // The update is mandatory unless the release is not a minimum and no newer mandatory release
    // is pending; only then is the user asked.
    bool obrigatoria = true;
    if (!v.flVersaoMinima && v.PossuiUltimaObrigatoria) {
        obrigatoria = false;
        if (s.MSG_SIM_NAO(QStringLiteral("Existe uma nova versão deste programa: ") + v.nnVersao
                          + QStringLiteral("\r\rDESEJA ATUALIZAR?"))
            != IServicos::mrYes)
            return false;
    }
    switch (instala(v, &progresso, obrigatoria)) {
    case Resultado::Instalou:
        // The installer has started, so the program ends with code 0.
        s.servicos().encerrarPrograma(0);
        return true;
    case Resultado::Recusou:
        // The program cannot go on without a mandatory update it failed to get.
        if (obrigatoria) {
            s.servicos().encerrarPrograma(1);
            return true;
        }
        return false;
    case Resultado::Cancelado:
        // The user stopped the download: without a mandatory update the program
        // ends, an optional one is left for another time.
        if (obrigatoria) {
            s.servicos().encerrarPrograma(0);
            return true;
        }
        status(QStringLiteral("Download cancelado."));
        return false;
    case Resultado::NaoInstalou:
    case Resultado::NaoVerificavel:
        status(QString());
        // Status is cleared; both cases were already reported or need no message.
        return false;
    }
    return false;
}

void InstalaVersao(int indice)
{
    TGeral &s = Sessao();
    const QList<TVersaoSistema> lista = UltimasAtivas(2);
    // Index 0 is the newest active release and 1 the one before it. Any other index yields an
    // empty release, which is still offered with a blank number before being refused below.
    const TVersaoSistema v = indice >= 0 && indice < lista.size() ? lista.at(indice) : TVersaoSistema{};
    if (s.MSG_SIM_NAO(QStringLiteral("A versão que será instalada é: ") + v.nnVersao
                      + QStringLiteral("\r\rDESEJA INSTALAR?"))
        != IServicos::mrYes)
        return;
    if (v.nnVersao.isEmpty() && v.dsArquivoOrigem1.isEmpty() && v.dsArquivoOrigem2.isEmpty()) {
        // No such release: nothing can be downloaded.
        s.MSG_OK(mensagemFalhaDownload(), true);
        return;
    }
    // The download shows in a modal window whose "Cancelar" (or closing it) stops it.
    QDialog janela(s.JanelaPrincipal.data());
    janela.setObjectName(QStringLiteral("frmBaixandoInstalador"));
    janela.setWindowTitle(s.nmSistema);
    janela.setWindowModality(Qt::ApplicationModal);
    janela.setMinimumWidth(420);
    auto *rotulo = new QLabel(TextoBaixando, &janela);
    rotulo->setObjectName(QStringLiteral("lblMensagens"));
    auto *barra = new QProgressBar(&janela);
    barra->setObjectName(QStringLiteral("ProgressBar1"));
    barra->setRange(0, 0); // until the size is announced
    auto *cancelar = new QPushButton(QStringLiteral("Cancelar"), &janela);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    cancelar->setAutoDefault(false);
    auto *camadas = new QVBoxLayout(&janela);
    camadas->addWidget(rotulo);
    camadas->addWidget(barra);
    camadas->addWidget(cancelar, 0, Qt::AlignRight);
    // Closing or cancelling the dialog asks the shared Http object to stop the transfer, which
    // baixa reports as Cancelado.
    QObject::connect(&janela, &QDialog::rejected, &janela, []() { Sessao().Http().cancela(); });
    QObject::connect(cancelar, &QPushButton::clicked, &janela, &QDialog::reject);
    TProgressoAtualizacao progresso = ProgressoEm(rotulo, barra);
    // No cancel widget is passed to ProgressoEm, so baixando is set here to show and hide the
    // dialog around the download.
    progresso.baixando = [&janela](bool ativo) {
        if (ativo)
            janela.show();
        else
            janela.hide();
    };
    // Installs as optional: no pause, and any failure just returns with the program left running.
    if (instala(v, &progresso, false) == Resultado::Instalou)
        s.servicos().encerrarPrograma(0);
}

TProgressoAtualizacao ProgressoEm(QLabel *status, QProgressBar *barra, QWidget *cancelar)
{
    // Guarded pointers make each callback do nothing once its widget is destroyed.
    QPointer<QLabel> rotulo(status);
    QPointer<QProgressBar> progresso(barra);
    QPointer<QWidget> botao(cancelar);
    TProgressoAtualizacao p;
    if (cancelar)
        p.baixando = [botao](bool ativo) {
            if (botao)
                botao->setVisible(ativo);
        };
    p.status = [rotulo](const QString &texto) {
        if (!rotulo)
            return;
        rotulo->setText(texto);
        // repaint draws the new text at once instead of waiting for the event loop.
        rotulo->repaint();
    };
    p.inicio = [progresso](qint64 maximo) {
        if (!progresso)
            return;
        // The bar's range is an int, so sizes above its maximum are capped there; posicao is
        // capped to the same maximum.
        progresso->setRange(0, int(qMin<qint64>(maximo, std::numeric_limits<int>::max())));
        progresso->setValue(0);
        progresso->setVisible(true);
        progresso->repaint();
    };
    p.posicao = [progresso](qint64 posicao) {
        if (!progresso)
            return;
        progresso->setValue(int(qMin<qint64>(posicao, progresso->maximum())));
        progresso->repaint();
    };
    return p;
}

} // namespace Versoes
