CREATE VIRTUAL TABLE entities_drawing_fts USING fts5 (entity_id UNINDEXED, title, tokenize = 'trigram');
CREATE TRIGGER entities_drawing_fts_ad AFTER DELETE ON entities WHEN old.kind = 'drawing' BEGIN
  DELETE FROM entities_drawing_fts WHERE rowid = old.rowid;
END;
INSERT INTO entities_drawing_fts (rowid, entity_id, title) SELECT rowid, id, title FROM entities WHERE kind = 'drawing';
