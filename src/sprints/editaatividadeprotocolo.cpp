/*
 * Modal dialog that edits one activity of a sprint protocol: description, weight, forecast date,
 * order and done flag. Edita builds it, presets the fields with preenche, optionally locks the
 * order and the done flag, and runs it modally; when OK is accepted it returns the fields read by
 * dados. btnOKClick checks the fields and calls accept only when every check passes. The label
 * above the description shows a live character count against TamanhoDescricao.
 */
#include "sprints/editaatividadeprotocolo.h"

#include "data/geral.h"
#include "ui/dataedit.h"
#include "ui/fabrica.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TfrmEditaAtividadeProtocolo::TfrmEditaAtividadeProtocolo(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmEditaAtividadeProtocolo"));
    setWindowTitle(QStringLiteral("Atividade"));

    edtDsAtividade = new QLineEdit(this);
    edtDsAtividade->setObjectName(QStringLiteral("edtDsAtividade"));
    edtDsAtividade->setMinimumWidth(420);
    lblDsAtividade = Rotulo(QString(), edtDsAtividade, this);
    lblDsAtividade->setObjectName(QStringLiteral("lblDsAtividade"));

    edtNrPeso = new QSpinBox(this);
    edtNrPeso->setObjectName(QStringLiteral("edtNrPeso"));
    // The spin box allows 0, but OK refuses a weight below 1, so a new dialog starts at 1.
    edtNrPeso->setRange(0, 32767);
    edtNrPeso->setValue(1);
    edtDtPrevisao = new TDataEdit(this);
    edtDtPrevisao->setObjectName(QStringLiteral("edtDtPrevisao"));
    edtNrOrdem = new QSpinBox(this);
    edtNrOrdem->setObjectName(QStringLiteral("edtNrOrdem"));
    // The order is kept within 1..OrdemMaxima (255), and preenche clamps incoming values to the
    // same range.
    edtNrOrdem->setRange(1, OrdemMaxima);
    chbFlConcluida = new QCheckBox(QStringLiteral("Concluída"), this);
    chbFlConcluida->setObjectName(QStringLiteral("chbFlConcluida"));

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(lblDsAtividade);
    raiz->addWidget(edtDsAtividade);
    auto *linha = new QHBoxLayout;
    // Weight, forecast and order each get their own column, with the caption above the input.
    for (auto [texto, w] : {std::pair<const char *, QWidget *>{"Peso", edtNrPeso}, {"Dt. Previsão", edtDtPrevisao},
                            {"Ordem", edtNrOrdem}}) {
        auto *col = new QVBoxLayout;
        col->addWidget(Rotulo(QString::fromUtf8(texto), w, this));
        col->addWidget(w);
        linha->addLayout(col);
    }
    // The stretch above the checkbox pushes it down, so it lines up with the inputs rather than
    // with their captions.
    auto *colConcluida = new QVBoxLayout;
    colConcluida->addStretch();
    colConcluida->addWidget(chbFlConcluida);
    linha->addLayout(colConcluida);
    linha->addStretch();
    raiz->addLayout(linha);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    raiz->addLayout(botoes);

    connect(edtDsAtividade, &QLineEdit::textChanged, this, &TfrmEditaAtividadeProtocolo::contaDescricao);
    connect(btnOK, &QPushButton::clicked, this, [this] { protegido([this] { btnOKClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Runs once so the label shows the count (0/250) before any typing.
    contaDescricao();
}

void TfrmEditaAtividadeProtocolo::contaDescricao()
{
    // Counts the raw text, blanks included, while OK checks the trimmed length. For example, 252
    // characters with two trailing blanks still pass.
    lblDsAtividade->setText(QStringLiteral("Descrição  (%1/%2)").arg(edtDsAtividade->text().size()).arg(TamanhoDescricao));
}

void TfrmEditaAtividadeProtocolo::preenche(const Dados &d)
{
    edtDsAtividade->setText(d.dsAtividade);
    edtNrPeso->setValue(d.nrPeso);
    // An invalid date becomes an empty QVariant, which blanks the field.
    edtDtPrevisao->defineValor(d.dtPrevisao.isValid() ? QVariant(d.dtPrevisao) : QVariant());
    // Out-of-range orders are clamped, so 0 shows as 1 and 300 as 255.
    edtNrOrdem->setValue(qBound(1, d.nrOrdem, int(OrdemMaxima)));
    chbFlConcluida->setChecked(d.flConcluida);
}

TfrmEditaAtividadeProtocolo::Dados TfrmEditaAtividadeProtocolo::dados() const
{
    Dados d;
    // Trimmed, so the stored description has no leading or trailing blanks.
    d.dsAtividade = edtDsAtividade->text().trimmed();
    d.nrPeso = edtNrPeso->value();
    // The forecast is midnight of the typed date, or an invalid QDateTime when the field is blank
    // or holds no valid date.
    d.dtPrevisao = edtDtPrevisao->dataValida() && !edtDtPrevisao->vazia() ? QDateTime(edtDtPrevisao->data(), QTime(0, 0))
                                                                          : QDateTime();
    d.nrOrdem = edtNrOrdem->value();
    d.flConcluida = chbFlConcluida->isChecked();
    return d;
}

void TfrmEditaAtividadeProtocolo::btnOKClick()
{
    TGeral &s = Sessao();
    // Checks run in this order and stop at the first failure, which shows a message and focuses
    // the field concerned; the dialog stays open.
    if (edtDsAtividade->text().trimmed().isEmpty()) {
        s.MSG_OK(QStringLiteral("A descrição da atividade é obrigatória"), true);
        edtDsAtividade->setFocus();
        return;
    }
    if (edtDsAtividade->text().trimmed().size() > TamanhoDescricao) {
        s.MSG_OK(QStringLiteral("A descrição da atividade pode ter no máximo %1 caracteres.").arg(TamanhoDescricao), true);
        edtDsAtividade->setFocus();
        return;
    }
    if (edtNrPeso->value() <= 0) {
        s.MSG_OK(QStringLiteral("O peso deve ser no mínimo 1"), true);
        edtNrPeso->setFocus();
        return;
    }
    // Both must hold: the session's test of the typed text and the field's own validity.
    if (!TGeral::ValidaData(edtDtPrevisao->text(), false) || !edtDtPrevisao->dataValida()) {
        s.MSG_OK(QStringLiteral("A data digitada é inválida"), true);
        edtDtPrevisao->setFocus();
        return;
    }
    // The date rule gives a result that tests true only when it rejects the date, and that result
    // carries the message to show.
    if (const auto r = RegraDatas::ConfereData({edtDtPrevisao, QStringLiteral("Data de Previsão")})) {
        s.MSG_OK(r.mensagem, true);
        edtDtPrevisao->setFocus();
        return;
    }
    accept();
}

void TfrmEditaAtividadeProtocolo::FormShow()
{
    edtDsAtividade->setFocus();
}

void TfrmEditaAtividadeProtocolo::keyPressEvent(QKeyEvent *e)
{
    // Enter in the description, the weight or the order confirms just as OK does. A spin box's
    // focus can sit on its inner editor, hence the isAncestorOf checks. In other widgets, such as
    // the date edit, Enter gets the base class handling.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    QWidget *foco = focusWidget();
    if (enter && foco
        && (foco == edtDsAtividade || foco == edtNrPeso || edtNrPeso->isAncestorOf(foco) || foco == edtNrOrdem
            || edtNrOrdem->isAncestorOf(foco))) {
        protegido([this] { btnOKClick(); });
        return;
    }
    TfrmSimples::keyPressEvent(e);
}

TfrmEditaAtividadeProtocolo::Dados TfrmEditaAtividadeProtocolo::DaAtividade(const TproAtividade &a)
{
    Dados d;
    d.dsAtividade = a.dsAtividade;
    d.nrPeso = a.nrPeso;
    d.dtPrevisao = a.dtPrevisao;
    d.nrOrdem = a.nrOrdem;
    d.flConcluida = a.flConcluida;
    return d;
}

std::optional<TfrmEditaAtividadeProtocolo::Dados>
TfrmEditaAtividadeProtocolo::Edita(const Dados &d, bool ordemFixa, bool concluidaFixa, QWidget *sobre)
{
    auto *dlg = new TfrmEditaAtividadeProtocolo;
    dlg->preenche(d);
    dlg->edtNrOrdem->setEnabled(!ordemFixa);
    dlg->chbFlConcluida->setEnabled(!concluidaFixa);
    // Centres on the main window when there is a session that has one, otherwise on sobre.
    dlg->centraliza(SessaoAtual() && Sessao().JanelaPrincipal ? Sessao().JanelaPrincipal.data() : sobre);
    std::optional<Dados> lido;
    // The fields are read on accepted, while the dialog still exists, into lido, which lives until
    // this function returns; Cancelar leaves it empty.
    connect(dlg, &QDialog::accepted, dlg, [dlg, &lido] { lido = dlg->dados(); });
    if (Fabrica::mostraModal(dlg) != QDialog::Accepted)
        return std::nullopt;
    return lido;
}
