/*
 * Implements the password dialog in two modes: changing the session user's own password, which
 * asks for the current one, or defining a first password for a user given by id, which hides that
 * field. FormShow loads the required complexity and length from cntParametro, and every edit of
 * the new password recomputes its complexity and lights one of three boxes. btnOKClick runs its
 * checks in a fixed order before AlteraSenha stores the digest through a stored procedure.
 * AlteracaoVoluntaria and DefineSenhaInicial each run the dialog modally on the stack;
 * preparaSenhaInicial must precede exec.
 */
#include "app/alterasenha.h"

#include "data/consulta.h"
#include "data/erros.h"
#include "data/geral.h"
#include "data/procedimento.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Names of the cntParametro rows holding the required level, compared with VerificaComplexidade's
// 0 to 3 count, and the minimum length.
const QString kParamNivel = QStringLiteral("SENHA - Nivel de Complexidade");
const QString kParamTamanho = QStringLiteral("SENHA - Tamanho Minimo");

// Letters other than A-Z and a-z that count as letters; every other
// character (ç and Ç included) is special.
const QString kLetrasAcentuadas = QStringLiteral("ÀÁÂÃÉÊÍÓÔÕÚÜàáâãéêíóôõúü");

// Returns -1 when the row is missing or its vlInteger is NULL, which btnOKClick refuses as a
// configuration error; FormShow wraps both calls to report an ErroVelto.
int parametro(const QString &nome)
{
    const QVariant v = Sessao().Volte(
        QStringLiteral("SELECT vlInteger FROM cntParametro WITH (NOLOCK) WHERE nmParametro = :nmParametro"),
        QStringLiteral("vlInteger"), {{QStringLiteral("nmParametro"), nome}});
    return v.isNull() ? -1 : v.toInt();
}

// Takes effect only because each box has autoFillBackground set, which paints the Window role.
void pintaCaixa(QLabel *caixa, const QColor &cor)
{
    QPalette p = caixa->palette();
    p.setColor(QPalette::Window, cor);
    caixa->setPalette(p);
}

} // namespace

TfrmAlteraSenha::TfrmAlteraSenha(QWidget *parent) : TfrmSimples(parent)
{
    // Voluntary by default: the stored expiry date is then kept unchanged when the password is
    // saved.
    AlteracaoObrigatoria = false;
    montaTela();
}

void TfrmAlteraSenha::montaTela()
{
    setObjectName(QStringLiteral("frmAlteraSenha"));
    setWindowTitle(QStringLiteral("Senha"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(462, 373);

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    auto *cabecalho = new QWidget(this);
    cabecalho->setAutoFillBackground(true);
    QPalette pc = cabecalho->palette();
    pc.setColor(QPalette::Window, Qt::white);
    cabecalho->setPalette(pc);
    cabecalho->setFixedHeight(58);
    auto *lc = new QHBoxLayout(cabecalho);
    lc->setContentsMargins(14, 8, 14, 8);
    lc->setSpacing(12);
    auto *figura = new QLabel(cabecalho);
    figura->setFixedSize(32, 32);
    figura->setPixmap(QPixmap(QStringLiteral(":/resources/icons/login_senha_chave.png"))
                          .scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    lc->addWidget(figura);
    auto *textos = new QVBoxLayout();
    textos->setSpacing(2);
    lblTitulo = new QLabel(QStringLiteral("Alterar Minha Senha:"), cabecalho);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont ft = lblTitulo->font();
    ft.setBold(true);
    ft.setPointSize(ft.pointSize() + 2);
    lblTitulo->setFont(ft);
    lblTitulo->setStyleSheet(QStringLiteral("color: navy;"));
    textos->addWidget(lblTitulo);
    lblNome = new QLabel(cabecalho);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    textos->addWidget(lblNome);
    lc->addLayout(textos, 1);
    raiz->addWidget(cabecalho);
    auto *linha = new QFrame(this);
    linha->setFrameShape(QFrame::HLine);
    linha->setFrameShadow(QFrame::Sunken);
    raiz->addWidget(linha);

    auto *corpo = new QVBoxLayout();
    corpo->setContentsMargins(16, 12, 16, 12);
    corpo->setSpacing(8);
    raiz->addLayout(corpo, 1);

    auto *grade = new QGridLayout();
    grade->setHorizontalSpacing(18);
    grade->setVerticalSpacing(2);
    corpo->addLayout(grade);
    // Every password field masks its input, caps it at 100 characters, offers no context menu and
    // sends its keys through eventFilter.
    auto campo = [this](const QString &nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(nome);
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
        e->setFixedWidth(190);
        e->setMaxLength(100);
        e->setContextMenuPolicy(Qt::NoContextMenu);
        e->installEventFilter(this);
        return e;
    };
    EdtSenhaAtual = campo(QStringLiteral("EdtSenhaAtual"));
    EdtSenhaNova = campo(QStringLiteral("EdtSenhaNova"));
    EdtSenhaNova2 = campo(QStringLiteral("EdtSenhaNova2"));
    lblSenhaAtual = new QLabel(QStringLiteral("Digite a sua Senha Atual"), this);
    grade->addWidget(lblSenhaAtual, 0, 0);
    grade->addWidget(EdtSenhaAtual, 1, 0);
    // Takes the current password's place when the first password is chosen.
    lblSenhaInicial = new QLabel(this);
    lblSenhaInicial->setObjectName(QStringLiteral("lblSenhaInicial"));
    lblSenhaInicial->setWordWrap(true);
    lblSenhaInicial->hide();
    // Covers the current-password rows, spanning both columns; only one of the two is visible,
    // depending on the mode.
    grade->addWidget(lblSenhaInicial, 0, 0, 2, 2);
    grade->setRowMinimumHeight(2, 8);
    grade->addWidget(new QLabel(QStringLiteral("Digite a Nova Senha"), this), 3, 0);
    grade->addWidget(EdtSenhaNova, 4, 0);
    grade->setRowMinimumHeight(5, 8);
    grade->addWidget(new QLabel(QStringLiteral("Repita a Nova Senha"), this), 6, 0);
    grade->addWidget(EdtSenhaNova2, 7, 0);

    auto *nivel = new QVBoxLayout();
    nivel->setSpacing(4);
    auto *rotuloNivel = new QLabel(QStringLiteral("Nível de complexidade da senha:"), this);
    QFont fb = rotuloNivel->font();
    fb.setBold(true);
    rotuloNivel->setFont(fb);
    nivel->addWidget(rotuloNivel);
    auto *caixas = new QHBoxLayout();
    caixas->setSpacing(0);
    auto caixa = [this](const QString &nome) {
        auto *l = new QLabel(this);
        l->setObjectName(nome);
        l->setFixedSize(40, 16);
        l->setAutoFillBackground(true);
        l->setFrameShape(QFrame::Box);
        pintaCaixa(l, Qt::white);
        return l;
    };
    lblFacil = caixa(QStringLiteral("lblFacil"));
    lblMedio = caixa(QStringLiteral("lblMedio"));
    lblDificil = caixa(QStringLiteral("lblDificil"));
    caixas->addWidget(lblFacil);
    caixas->addWidget(lblMedio);
    caixas->addWidget(lblDificil);
    caixas->addSpacing(8);
    lblNivel = new QLabel(this);
    lblNivel->setObjectName(QStringLiteral("lblNivel"));
    lblNivel->setFont(fb);
    caixas->addWidget(lblNivel, 1);
    nivel->addLayout(caixas);
    // The level meter sits in column 1 beside the new-password label and field, bottom-aligned to
    // line up with the field.
    grade->addLayout(nivel, 3, 1, 2, 1, Qt::AlignBottom);
    grade->setColumnStretch(1, 1);

    auto *ajuda = new QLabel(this);
    ajuda->setObjectName(QStringLiteral("lblAjuda"));
    ajuda->setWordWrap(true);
    ajuda->setStyleSheet(QStringLiteral("color: blue;"));
    ajuda->setText(QStringLiteral(
        "OBS: Uma senha pode ser composta por 3 tipos de caracteres: LETRAS, NÚMEROS OU CARACTERES ESPECIAIS (por "
        "exemplo: +*{%#&&@)\nO nível de complexidade da senha pode ser:\nFÁCIL: quando há somente um tipo de "
        "caractere.\nMÉDIO: quando há dois tipos diferentes de caracteres\nDIFÍCIL: quando há três tipos diferentes "
        "de caracteres"));
    corpo->addSpacing(6);
    corpo->addWidget(ajuda);
    corpo->addStretch(1);

    auto *botoes = new QHBoxLayout();
    botoes->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("Alterar Senha"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setMinimumWidth(110);
    btnCancelar = new QPushButton(QStringLiteral("Fechar sem alterar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setMinimumWidth(120);
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    corpo->addLayout(botoes);

    connect(btnOK, &QPushButton::clicked, this, [this]() { btnOKClick(); });
    // Closing without a change is a plain reject; both static entry points treat anything but
    // Accepted as no change.
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Only the new password drives the meter; the repeated one is compared when OK is pressed.
    connect(EdtSenhaNova, &QLineEdit::textChanged, this, [this]() { EdtSenhaNovaChange(); });

    setTabOrder(EdtSenhaAtual, EdtSenhaNova);
    setTabOrder(EdtSenhaNova, EdtSenhaNova2);
    setTabOrder(EdtSenhaNova2, btnOK);
    setTabOrder(btnOK, btnCancelar);
}

void TfrmAlteraSenha::FormShow()
{
    TGeral &s = Sessao();
    // m_inicial is set by preparaSenhaInicial before exec, so the header names the target user,
    // not the session's.
    if (m_inicial) {
        EdtSenhaNova->setFocus();
        lblNome->setText(m_login.toUpper() + QStringLiteral(" - ") + m_nome);
    } else {
        EdtSenhaAtual->setFocus();
        lblNome->setText(s.nmLogin.toUpper() + QStringLiteral(" - ") + s.Nome);
    }
    lblNivel->clear();
    // If a read throws, the error is reported and the assignment does not happen, so the fields
    // keep their previous values.
    try {
        NivelComplexidadeExigido = parametro(kParamNivel);
        MinCaracteresExigido = parametro(kParamTamanho);
    } catch (const ErroVelto &e) {
        s.MSG_OK(QStringLiteral("ACONTECEU UM ERRO: \n") + e.mensagem(), true);
    }
}

int TfrmAlteraSenha::VerificaComplexidade(const QString &texto)
{
    // Counts the character classes present, 0 to 3. For example, "abc123" has letters and digits
    // and gives 2 (MÉDIO), "Senha#1" gives 3, and an empty text gives 0. Each UTF-16 unit is
    // tested on its own, so a surrogate pair counts as special.
    bool letra = false, digito = false, especial = false;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || kLetrasAcentuadas.contains(c))
            letra = true;
        else if (u >= u'0' && u <= u'9')
            digito = true;
        else
            especial = true;
    }
    return int(letra) + int(digito) + int(especial);
}

QString TfrmAlteraSenha::NomeNivel(int nivel)
{
    switch (nivel) {
    case 1:
        return QStringLiteral("FÁCIL");
    case 2:
        return QStringLiteral("MÉDIO");
    case 3:
        return QStringLiteral("DIFÍCIL");
    // Level 0 (an empty text) or any other value shows no name.
    default:
        return {};
    }
}

QString TfrmAlteraSenha::SenhaNova() const
{
    return EdtSenhaNova->text();
}

void TfrmAlteraSenha::EdtSenhaNovaChange()
{
    NivelComplexidadeDigitado = VerificaComplexidade(EdtSenhaNova->text());
    // At most one box is coloured, the one matching the count; with 0 all three stay white.
    pintaCaixa(lblFacil, NivelComplexidadeDigitado == 1 ? QColor(Qt::red) : QColor(Qt::white));
    pintaCaixa(lblMedio, NivelComplexidadeDigitado == 2 ? QColor(Qt::yellow) : QColor(Qt::white));
    pintaCaixa(lblDificil, NivelComplexidadeDigitado == 3 ? QColor(0, 255, 0) : QColor(Qt::white));
    lblNivel->setText(NomeNivel(NivelComplexidadeDigitado));
}

void TfrmAlteraSenha::btnOKClick()
{
    TGeral &s = Sessao();
    // Reports the refusal and, when a field is given, puts focus there; configuration errors pass
    // nullptr.
    auto recusa = [&](const QString &mensagem, QLineEdit *foco) {
        s.MSG_OK(mensagem, true);
        if (foco)
            foco->setFocus();
    };
    const QString atual = EdtSenhaAtual->text();
    const QString nova = EdtSenhaNova->text();

    // The checks stop at the first failure, in this order: configuration, current password,
    // presence, repetition, sameness, length, complexity.
    if (NivelComplexidadeExigido == -1)
        return recusa(QStringLiteral("ERRO: Não foi encontrado o parâmetro 'SENHA - Nivel de Complexidade' na tabela de "
                                     "parâmetros. Informe ao programador do sistema."),
                      nullptr);
    if (MinCaracteresExigido == -1)
        return recusa(QStringLiteral("ERRO: Não foi encontrado o parâmetro 'SENHA - Tamanho Minimo' na tabela de "
                                     "parâmetros. Informe ao programador do sistema."),
                      nullptr);
    if (!m_inicial && atual.isEmpty())
        return recusa(QStringLiteral("Você deve digitar a senha atual!"), EdtSenhaAtual);
    // The typed current password is compared with the plain text the session keeps, not with the
    // database; initial mode skips both checks because the field is hidden.
    if (!m_inicial && atual != s.dsSenha)
        return recusa(QStringLiteral("A senha atual está incorreta!"), EdtSenhaAtual);
    if (nova.isEmpty())
        return recusa(QStringLiteral("Você deve digitar a nova senha!"), EdtSenhaNova);
    if (nova != EdtSenhaNova2->text())
        return recusa(QStringLiteral("As Novas Senhas que foram digitadas estão diferentes!"), EdtSenhaNova);
    // In initial mode atual is always empty and nova is not, so this check never refuses there.
    if (nova == atual)
        return recusa(QStringLiteral("A Nova Senha não pode ser igual à senha atual."), EdtSenhaNova);
    // Length counts code points, so a surrogate pair counts once. For example, with a minimum of
    // 8, "abc12345" passes and "abc1234" is refused.
    if (nova.toUcs4().size() < MinCaracteresExigido)
        return recusa(QStringLiteral("ERRO: A senha deve conter no mínimo %1 caracteres.").arg(MinCaracteresExigido),
                      EdtSenhaNova);
    // Uses the level computed on the last edit of the new-password field, which holds the same
    // text as nova.
    if (NivelComplexidadeDigitado < NivelComplexidadeExigido)
        return recusa(QStringLiteral("A senha deve ter no mínimo o nível ") + NomeNivel(NivelComplexidadeExigido)
                          + QStringLiteral(" de complexidade. Foi digitada uma senha de nível ") + lblNivel->text()
                          + QStringLiteral("."),
                      EdtSenhaNova);

    // Guards accept and reject in case the dialog is destroyed while the message is on screen.
    QPointer<TfrmAlteraSenha> eu(this);
    if (AlteraSenha(nova)) {
        s.MSG_OK(m_inicial ? QStringLiteral("A senha foi definida com sucesso!")
                           : QStringLiteral("A sua senha foi alterada com sucesso!"));
        if (eu)
            accept();
    } else {
        s.MSG_OK(QStringLiteral("Não foi possível alterar a sua senha!"), true);
        if (eu)
            reject();
    }
}

bool TfrmAlteraSenha::AlteraSenha(const QString &novaSenha)
{
    TGeral &s = Sessao();
    // Initial mode writes for the user given to preparaSenhaInicial, otherwise for the session's
    // user.
    const int idPessoa = m_inicial ? m_idPessoa : s.idUsuario;
    try {
        TConsulta q(QStringLiteral("SELECT * FROM segUsuario WITH (NOLOCK) WHERE idPessoa = :idPessoa"));
        q.bind(QStringLiteral("idPessoa"), idPessoa);
        q.abre();
        QVariant vencimento;
        // When no row is found, vencimento stays null and the expiry is sent as NULL.
        if (q.proximo())
            vencimento = q.valor(QStringLiteral("dtVencimentoSenha"));
        q.fecha();
        // Forced: twelve calendar months later (29 February gives 28
        // February), time of day kept. Voluntary: unchanged, empty included.
        QDateTime novoVencimento = vencimento.toDateTime();
        // A null expiry stays null even in a forced change, so nothing starts a twelve-month cycle
        // here.
        if (AlteracaoObrigatoria && novoVencimento.isValid())
            novoVencimento = novoVencimento.addMonths(12);

        TProcedimento sp(QStringLiteral("SPUsegUsuarioAlteracaoSenha"));
        sp.param(QStringLiteral("idPessoa"), idPessoa);
        sp.param(QStringLiteral("dtVencimentoSenha"), QMetaType::QDateTime,
                 novoVencimento.isValid() ? QVariant(novoVencimento) : QVariant(QMetaType::fromType<QDateTime>()));
        // Only the digest is written; the typed text is never passed to the procedure.
        sp.param(QStringLiteral("dsSenha"), QMetaType::QString, TGeral::DigestoSenha(novaSenha));
        sp.executa();
        // A write the database refused (no such user) is not a change.
        return sp.retorno() == 1;
    } catch (const ErroVelto &e) {
        // The error is reported here and false is returned, so btnOKClick then shows its own
        // failure message and rejects.
        s.MSG_OK(QStringLiteral("Houve um erro: ") + e.mensagem(), true);
        return false;
    }
}

void TfrmAlteraSenha::AlteracaoVoluntaria(QWidget *parent)
{
    // exec blocks until the dialog closes, and the dialog object ends with this function.
    TfrmAlteraSenha janela(parent);
    janela.AlteracaoObrigatoria = false;
    if (janela.exec() == QDialog::Accepted) {
        // The session keeps the password that now opens it (restart and the
        // next voluntary change use it).
        Sessao().dsSenha = janela.SenhaNova();
    }
}

void TfrmAlteraSenha::preparaSenhaInicial(int idPessoa, const QString &login, const QString &nome)
{
    // Must run before exec: FormShow and btnOKClick branch on m_inicial, and without it the hidden
    // current-password field would still be required.
    m_inicial = true;
    m_idPessoa = idPessoa;
    m_login = login;
    m_nome = nome;
    lblTitulo->setText(QStringLiteral("Definir a Senha de Acesso:"));
    lblSenhaAtual->hide();
    EdtSenhaAtual->hide();
    lblSenhaInicial->setText(QStringLiteral("Primeiro acesso: escolha a senha do usuário '%1'. Ela será pedida no "
                                            "login.")
                                 .arg(login.toUpper()));
    lblSenhaInicial->show();
    btnOK->setText(QStringLiteral("Definir Senha"));
    btnCancelar->setText(QStringLiteral("Fechar sem definir"));
}

bool TfrmAlteraSenha::DefineSenhaInicial(int idPessoa, const QString &login, const QString &nome, QString &novaSenha,
                                         QWidget *parent)
{
    // Cleared first, so a cancelled dialog leaves the caller with an empty string alongside false.
    novaSenha.clear();
    TfrmAlteraSenha janela(parent);
    janela.preparaSenhaInicial(idPessoa, login, nome);
    if (janela.exec() != QDialog::Accepted)
        return false;
    // The plain new password goes back to the caller, and AlteraSenha has already stored its
    // digest; voluntary mode left the expiry as it was.
    novaSenha = janela.SenhaNova();
    return true;
}

bool TfrmAlteraSenha::eventFilter(QObject *obj, QEvent *ev)
{
    // Installed on the three password fields by montaTela; other objects and other event types
    // fall through to the base filter.
    if (ev->type() == QEvent::KeyPress && (obj == EdtSenhaAtual || obj == EdtSenhaNova || obj == EdtSenhaNova2)) {
        const int tecla = static_cast<QKeyEvent *>(ev)->key();
        // Enter moves down through the fields and submits from the last one; the key is consumed
        // here so it goes no further.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (obj == EdtSenhaAtual)
                EdtSenhaNova->setFocus();
            else if (obj == EdtSenhaNova)
                EdtSenhaNova2->setFocus();
            else
                btnOKClick();
            return true;
        }
        // Escape rejects directly, with the same outcome as the close-without-change button.
        if (tecla == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return TfrmSimples::eventFilter(obj, ev);
}
