#pragma once
#include "ui/cadsp.h"

class QLineEdit;
class QPlainTextEdit;

// "Cadastros dos Comandos dos Indicadores": changes only the command text
// kept with each indicator (dsComando). The text is stored for use outside
// this program; nothing here runs it. No insert and no delete (their buttons
// are hidden); an emptied command is stored as null.
class TfrmCadComandoIndicador : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadComandoIndicador(QWidget *parent = nullptr);

    QLineEdit *edtNome = nullptr;
    QPlainTextEdit *edtComando = nullptr;

public slots:
    void tbtIncluiClick() override {}
    void tbtExcluiClick() override {}

protected:
    void MontaQry(bool PreencherCampos) override;
    void SetVisible() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetFields() override;
    void Foco() override;
    QString TabelaDoRegistro() const override { return QStringLiteral("vltIndicador"); }
};
