-- Uniform requests of the personnel system, read by the uniforms reminder:
-- a request (not a return) with items sent but not yet received.
CREATE TABLE folSolicitacaoFardamento (
    idSolicitacaoFardamento INTEGER PRIMARY KEY,
    idFuncionario           INTEGER NOT NULL REFERENCES folFuncionario(idFuncionario),
    idLocalMovimento        INTEGER,
    flDevolucao             BIT NOT NULL DEFAULT 0,
    dtCadastro              DATETIME
);

CREATE TABLE folFardamentoSolicitacao (
    idFardamentoSolicitacao INTEGER PRIMARY KEY,
    idSolicitacaoFardamento INTEGER NOT NULL REFERENCES folSolicitacaoFardamento(idSolicitacaoFardamento),
    idItem                  INTEGER,
    nnQtd                   INTEGER,
    nnQtdEnviada            INTEGER,
    dsMedida                VARCHAR(20),
    dtEnviada               DATETIME,
    dtRecebida              DATETIME,
    idUsuarioEnvia          INTEGER,
    idUsuarioRecebe         INTEGER
);
CREATE INDEX ixFardamentoSolicitacao ON folFardamentoSolicitacao(idSolicitacaoFardamento);

-- The personnel system's own column for the employee's CPF (11 digits),
-- which the CPF update checks against.
ALTER TABLE folFuncionario ADD COLUMN cpf VARCHAR(11);
CREATE INDEX ixFuncionarioCpf ON folFuncionario(cpf);
