-- Administration of an installation that keeps its own reference data
-- (users, groups, organisation, protocol destinations, parameters).
--
-- 114000012 "Administração": the menu and every register under it. A new
-- database gives it to its first administrator (inicial/, demo/: they give
-- group 1 every operation). A database that existed before gets it for each
-- group that already holds every register of the "Cadastro" menu
-- (114000001..114000011), which only an administrators' group does; no other
-- permission is touched.
INSERT OR IGNORE INTO SegOperacao (idOperacao, cdOperacao, dsOperacao) VALUES
    (44, '114000012', 'Administração');

INSERT OR IGNORE INTO SegOperacaoGrupo (idGrupo, idOperacao)
    SELECT G.idGrupo, 44 FROM SegGrupo G
    WHERE G.flExclusao = 0
      AND (SELECT COUNT(*) FROM SegOperacaoGrupo OG JOIN SegOperacao O ON O.idOperacao = OG.idOperacao
           WHERE OG.idGrupo = G.idGrupo
             AND O.cdOperacao IN ('114000001', '114000002', '114000003', '114000004', '114000005', '114000006',
                                  '114000007', '114000008', '114000009', '114000010', '114000011')) = 11;

-- The audit trail of administration: one row per changed value, with who
-- changed it and when. Passwords are never written here, only that one was
-- set.
CREATE TABLE IF NOT EXISTS velAuditoriaAdministracao (
    idAuditoria     INTEGER PRIMARY KEY AUTOINCREMENT,
    dtRegistro      DATETIME NOT NULL,
    idUsuario       INTEGER NOT NULL,
    nmCadastro      VARCHAR(50) COLLATE NOCASE NOT NULL,
    idRegistro      INTEGER,
    dsRegistro      VARCHAR(150) COLLATE NOCASE,
    dsCampo         VARCHAR(100) COLLATE NOCASE NOT NULL,
    dsValorAnterior VARCHAR(1000),
    dsValorNovo     VARCHAR(1000)
);
CREATE INDEX IF NOT EXISTS ixAuditoriaAdministracaoData ON velAuditoriaAdministracao(dtRegistro);
CREATE INDEX IF NOT EXISTS ixAuditoriaAdministracaoRegistro ON velAuditoriaAdministracao(nmCadastro, idRegistro);

-- Descriptions of the parameters the program reads, for the parameters
-- register (cntParametro itself is shared with other systems and keeps its
-- columns). nmTipo: which value column holds the value (Inteiro, Booleano,
-- Texto, Decimal, Hora); vlMinimo/vlMaximo bound an Inteiro.
CREATE TABLE IF NOT EXISTS velParametroDescricao (
    idParametro     INTEGER PRIMARY KEY,
    nmParametro     VARCHAR(100) COLLATE NOCASE NOT NULL,
    dsParametro     VARCHAR(500) COLLATE NOCASE NOT NULL,
    nmTipo          VARCHAR(10) NOT NULL CHECK (nmTipo IN ('Inteiro', 'Booleano', 'Texto', 'Decimal', 'Hora')),
    vlMinimo        INTEGER,
    vlMaximo        INTEGER
);

INSERT OR IGNORE INTO velParametroDescricao (idParametro, nmParametro, dsParametro, nmTipo, vlMinimo, vlMaximo) VALUES
    (9301, 'SENHA - Nivel de Complexidade',
     'Nível de complexidade exigido das senhas: 1 (fraco), 2 (médio: letras e números) ou 3 (forte: letras, números e símbolos).',
     'Inteiro', 1, 3),
    (9302, 'SENHA - Tamanho Minimo', 'Quantidade mínima de caracteres de uma senha.', 'Inteiro', 1, 50),
    (8915, 'Exige vínculo do usuário com funcionário',
     'Quando marcado, só entra no programa o usuário ligado a um funcionário do cadastro de pessoal.', 'Booleano', NULL, NULL),
    (8979, 'Limite de tempo extra por solicitação (hh:mm)',
     'Tempo extra máximo que um usuário pode pedir de uma vez, no formato hh:mm.', 'Hora', NULL, NULL),
    (9044, 'Avisos de pendência antes do bloqueio',
     'Quantos avisos de pendência o usuário vê antes de o programa ser fechado (vale quando o usuário não tem limite próprio).',
     'Inteiro', 0, 999),
    (9239, 'Minutos de uso com pendências de aceite',
     'Minutos de uso que restam ao usuário que tem pendências de aceite.', 'Inteiro', 0, 1440);
