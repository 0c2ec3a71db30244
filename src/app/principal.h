#pragma once
#include "app/principalpai.h"

#include <QCoreApplication>

// The product's main window: the frame plus the "Cadastro", "Administração"
// and "Ovrin" menus and the register buttons. Its registers belong to other subsystems
// and are opened by name through RegistroJanelas (nothing happens while a
// name has no opener registered).
//
// Constructing it runs FormCreate: the command line, the session object, the
// connection and the first login (through Ganchos().login).
class TfrmPrincipal : public TfrmPrincipalPai {
    Q_OBJECT
public:
    explicit TfrmPrincipal(const QStringList &argumentos = QCoreApplication::arguments(), QWidget *parent = nullptr);

    QMenu *mnuCadastro = nullptr, *mnuCRUDs = nullptr, *mnuOvrin = nullptr, *mnuAdministracao = nullptr;

public slots:
    void Planejamento1Click();
    void BrainStorm1Click();
    void PontosBrainStorm1Click();
    void Objetivos1Click();
    void StatusdeAtividade1Click();
    void Indicadores1Click();
    void Atividade1Click();
    void PontoSWOT1Click();
    void SWOT1Click();
    void ComandosIndicadores1Click();
    void btnPlanejamentoClick();
    void btnSprintClick();

protected:
    void FormResize() override;
    void AtualizaMenus() override;

private:
    void montaCadastros();
    void montaAdministracao();
};
