PRAGMA defer_foreign_keys = ON;
CREATE TEMP TABLE _backdrop_v3_preflight (
  flag_without_path INTEGER NOT NULL,
  path_without_flag INTEGER NOT NULL,
  path_derivable INTEGER NOT NULL CONSTRAINT p1_backdrop_path_is_derived_from_id CHECK (path_derivable = 1)
);
INSERT INTO _backdrop_v3_preflight (flag_without_path, path_without_flag, path_derivable) SELECT
  (SELECT COUNT(*) FROM entities WHERE kind = 'drawing' AND d_is_screenshot = 1 AND (d_backdrop_path IS NULL OR d_backdrop_path = '')),
  (SELECT COUNT(*) FROM entities WHERE kind = 'drawing' AND d_is_screenshot = 0 AND d_backdrop_path IS NOT NULL AND d_backdrop_path <> ''),
  CASE WHEN EXISTS (SELECT 1 FROM entities WHERE d_backdrop_path IS NOT NULL AND d_backdrop_path <> ''
                      AND substr(d_backdrop_path, -(length(id) + 5)) NOT IN ('/' || id || '.png', '\' || id || '.png'))
       THEN 0 ELSE 1 END;
INSERT OR REPLACE INTO meta (key, value) VALUES
  ('backdrop_v3_flag_without_path', (SELECT CAST(flag_without_path AS TEXT) FROM _backdrop_v3_preflight)),
  ('backdrop_v3_path_without_flag', (SELECT CAST(path_without_flag AS TEXT) FROM _backdrop_v3_preflight));
ALTER TABLE entities RENAME TO _v2_entities;
ALTER TABLE entity_tags RENAME TO _v2_entity_tags;
ALTER TABLE note_links RENAME TO _v2_note_links;
ALTER TABLE drawing_annotations RENAME TO _v2_drawing_annotations;
CREATE TABLE entities (
  id TEXT PRIMARY KEY,
  kind TEXT NOT NULL,
  title TEXT,
  body TEXT NOT NULL DEFAULT '',
  content_type TEXT NOT NULL DEFAULT 'text',
  color TEXT NOT NULL DEFAULT 'default',
  parent_id TEXT,
  is_pinned INTEGER NOT NULL DEFAULT 0,
  is_archived INTEGER NOT NULL DEFAULT 0,
  archived_at INTEGER,
  t_is_done INTEGER,
  done_at INTEGER,
  is_deleted INTEGER NOT NULL DEFAULT 0,
  deleted_at INTEGER,
  position INTEGER NOT NULL DEFAULT 0,
  is_conflict_copy INTEGER NOT NULL DEFAULT 0,
  conflict_of_id TEXT,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  device_id TEXT NOT NULL,
  local_seq INTEGER NOT NULL,
  ext TEXT NOT NULL DEFAULT '{}',
  d_has_backdrop INTEGER,
  d_background TEXT,
  d_width INTEGER,
  d_height INTEGER,
  d_scale_json TEXT,
  d_origin TEXT,
  FOREIGN KEY (parent_id) REFERENCES entities (id) ON DELETE SET NULL,
  FOREIGN KEY (conflict_of_id) REFERENCES entities (id),
  CONSTRAINT entities_kind_known CHECK (kind IN ('note', 'task', 'drawing')),
  CONSTRAINT entities_trash_pair CHECK ((is_deleted = 0 AND deleted_at IS NULL) OR (is_deleted = 1 AND deleted_at IS NOT NULL)),
  CONSTRAINT entities_archived_stamp CHECK (archived_at IS NULL OR is_archived = 1),
  CONSTRAINT entities_done_stamp CHECK (done_at IS NULL OR t_is_done = 1),
  CONSTRAINT entities_pinned_not_archived CHECK (NOT (is_pinned = 1 AND is_archived = 1)),
  CONSTRAINT entities_note_has_no_parent CHECK (kind <> 'note' OR parent_id IS NULL),
  CONSTRAINT entities_task_flag CHECK ((kind = 'task') = (t_is_done IS NOT NULL)),
  CONSTRAINT entities_drawing_fields_absent CHECK (kind = 'drawing' OR (d_has_backdrop IS NULL AND d_background IS NULL AND d_width IS NULL AND d_height IS NULL AND d_scale_json IS NULL AND d_origin IS NULL)),
  CONSTRAINT entities_drawing_fields_present CHECK (kind <> 'drawing' OR (d_has_backdrop IS NOT NULL AND d_background IS NOT NULL AND d_width IS NOT NULL AND d_height IS NOT NULL AND d_origin IS NOT NULL)),
  CONSTRAINT entities_ext_json CHECK (json_valid(ext))
);
INSERT INTO entities (rowid, id, kind, title, body, content_type, color, parent_id, is_pinned, is_archived, archived_at, t_is_done, done_at, is_deleted, deleted_at, position, is_conflict_copy, conflict_of_id, created_at, updated_at, device_id, local_seq, ext, d_has_backdrop, d_background, d_width, d_height, d_scale_json, d_origin)
SELECT rowid, id, kind, title, body, content_type, color, parent_id, is_pinned, is_archived, archived_at, t_is_done, done_at, is_deleted, deleted_at, position, is_conflict_copy, conflict_of_id, created_at, updated_at, device_id, local_seq, ext, d_is_screenshot, d_background, d_width, d_height, d_scale_json, d_origin
FROM _v2_entities ORDER BY rowid;
CREATE TABLE entity_tags (
  entity_id TEXT NOT NULL,
  tag_id TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  device_id TEXT NOT NULL,
  local_seq INTEGER NOT NULL,
  is_deleted INTEGER NOT NULL DEFAULT 0,
  deleted_at INTEGER,
  ext TEXT NOT NULL DEFAULT '{}',
  PRIMARY KEY (entity_id, tag_id),
  FOREIGN KEY (entity_id) REFERENCES entities (id) ON DELETE CASCADE,
  FOREIGN KEY (tag_id) REFERENCES tags (id) ON DELETE CASCADE,
  CONSTRAINT entity_tags_trash_pair CHECK ((is_deleted = 0 AND deleted_at IS NULL) OR (is_deleted = 1 AND deleted_at IS NOT NULL))
);
INSERT INTO entity_tags (rowid, entity_id, tag_id, created_at, updated_at, device_id, local_seq, is_deleted, deleted_at, ext) SELECT rowid, entity_id, tag_id, created_at, updated_at, device_id, local_seq, is_deleted, deleted_at, ext FROM _v2_entity_tags;
CREATE TABLE note_links (
  source_note_id TEXT NOT NULL,
  target_note_id TEXT,
  target_title_raw TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  FOREIGN KEY (source_note_id) REFERENCES entities (id) ON DELETE CASCADE,
  FOREIGN KEY (target_note_id) REFERENCES entities (id) ON DELETE CASCADE
);
INSERT INTO note_links (rowid, source_note_id, target_note_id, target_title_raw, created_at) SELECT rowid, source_note_id, target_note_id, target_title_raw, created_at FROM _v2_note_links;
CREATE TABLE drawing_annotations (
  id TEXT PRIMARY KEY,
  drawing_id TEXT NOT NULL,
  type TEXT NOT NULL,
  geometry TEXT NOT NULL,
  style TEXT NOT NULL DEFAULT '{}',
  text TEXT,
  z INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  device_id TEXT NOT NULL,
  local_seq INTEGER NOT NULL,
  is_deleted INTEGER NOT NULL DEFAULT 0,
  deleted_at INTEGER,
  ext TEXT NOT NULL DEFAULT '{}',
  FOREIGN KEY (drawing_id) REFERENCES entities (id) ON DELETE CASCADE,
  CONSTRAINT drawing_annotations_trash_pair CHECK ((is_deleted = 0 AND deleted_at IS NULL) OR (is_deleted = 1 AND deleted_at IS NOT NULL))
);
INSERT INTO drawing_annotations (rowid, id, drawing_id, type, geometry, style, text, z, created_at, updated_at, device_id, local_seq, is_deleted, deleted_at, ext) SELECT rowid, id, drawing_id, type, geometry, style, text, z, created_at, updated_at, device_id, local_seq, is_deleted, deleted_at, ext FROM _v2_drawing_annotations;
CREATE TEMP TABLE _backdrop_v3_assert (
  entity_rows INTEGER NOT NULL CONSTRAINT b1_entity_rows_and_rowids_carried_over CHECK (entity_rows = 1),
  entity_tag_rows INTEGER NOT NULL CONSTRAINT b2_entity_tags_carried_over CHECK (entity_tag_rows = 1),
  note_link_rows INTEGER NOT NULL CONSTRAINT b3_note_links_carried_over CHECK (note_link_rows = 1),
  annotation_rows INTEGER NOT NULL CONSTRAINT b4_drawing_annotations_carried_over CHECK (annotation_rows = 1)
);
INSERT INTO _backdrop_v3_assert (entity_rows, entity_tag_rows, note_link_rows, annotation_rows) SELECT
  CASE WHEN (SELECT COUNT(*) FROM entities) = (SELECT COUNT(*) FROM _v2_entities)
        AND NOT EXISTS (SELECT rowid, id, kind, title, body, content_type, color, parent_id, is_pinned, is_archived, archived_at, t_is_done, done_at, is_deleted, deleted_at, position, is_conflict_copy, conflict_of_id, created_at, updated_at, device_id, local_seq, ext, d_is_screenshot, d_background, d_width, d_height, d_scale_json, d_origin FROM _v2_entities
                        EXCEPT SELECT rowid, id, kind, title, body, content_type, color, parent_id, is_pinned, is_archived, archived_at, t_is_done, done_at, is_deleted, deleted_at, position, is_conflict_copy, conflict_of_id, created_at, updated_at, device_id, local_seq, ext, d_has_backdrop, d_background, d_width, d_height, d_scale_json, d_origin FROM entities)
       THEN 1 ELSE 0 END,
  CASE WHEN (SELECT COUNT(*) FROM entity_tags) = (SELECT COUNT(*) FROM _v2_entity_tags)
        AND NOT EXISTS (SELECT rowid, entity_id, tag_id, created_at, updated_at, device_id, local_seq, is_deleted, deleted_at, ext FROM _v2_entity_tags
                        EXCEPT SELECT rowid, entity_id, tag_id, created_at, updated_at, device_id, local_seq, is_deleted, deleted_at, ext FROM entity_tags)
       THEN 1 ELSE 0 END,
  CASE WHEN (SELECT COUNT(*) FROM note_links) = (SELECT COUNT(*) FROM _v2_note_links)
        AND NOT EXISTS (SELECT rowid, source_note_id, target_note_id, target_title_raw, created_at FROM _v2_note_links
                        EXCEPT SELECT rowid, source_note_id, target_note_id, target_title_raw, created_at FROM note_links)
       THEN 1 ELSE 0 END,
  CASE WHEN (SELECT COUNT(*) FROM drawing_annotations) = (SELECT COUNT(*) FROM _v2_drawing_annotations)
        AND NOT EXISTS (SELECT rowid, id, drawing_id, type, geometry, style, text, z, created_at, updated_at, device_id, local_seq, is_deleted, deleted_at, ext FROM _v2_drawing_annotations
                        EXCEPT SELECT rowid, id, drawing_id, type, geometry, style, text, z, created_at, updated_at, device_id, local_seq, is_deleted, deleted_at, ext FROM drawing_annotations)
       THEN 1 ELSE 0 END;
DROP TABLE _backdrop_v3_assert;
DROP TABLE _backdrop_v3_preflight;
DROP TRIGGER drawing_annotations_fts_ad;
DROP TRIGGER entities_note_fts_ad;
DROP TRIGGER entities_task_fts_ad;
DROP TABLE _v2_entity_tags;
DROP TABLE _v2_note_links;
DROP TABLE _v2_drawing_annotations;
DROP TABLE _v2_entities;
CREATE INDEX idx_entities_kind_archived_updated ON entities (kind, is_archived, updated_at DESC, id DESC) WHERE is_deleted = 0 AND is_conflict_copy = 0;
CREATE INDEX idx_entities_trash ON entities (kind, deleted_at DESC) WHERE is_deleted = 1;
CREATE INDEX idx_entities_pinned_position ON entities (kind, position) WHERE is_pinned = 1 AND is_deleted = 0;
CREATE INDEX idx_entities_parent ON entities (parent_id, kind) WHERE is_deleted = 0;
CREATE INDEX idx_entities_color ON entities (color, kind) WHERE is_deleted = 0;
CREATE INDEX idx_entities_note_title ON entities (title, updated_at DESC, id DESC) WHERE kind = 'note' AND is_deleted = 0;
CREATE INDEX idx_entities_task_done ON entities (t_is_done) WHERE kind = 'task' AND is_deleted = 0;
CREATE INDEX idx_entity_tags_tag_id ON entity_tags (tag_id);
CREATE INDEX idx_note_links_source ON note_links (source_note_id);
CREATE INDEX idx_note_links_target ON note_links (target_note_id);
CREATE INDEX idx_note_links_title_raw ON note_links (target_title_raw);
CREATE INDEX idx_drawing_annotations_drawing ON drawing_annotations (drawing_id, z) WHERE is_deleted = 0;
CREATE TRIGGER drawing_annotations_fts_ad AFTER DELETE ON drawing_annotations BEGIN
  DELETE FROM drawing_annotations_fts WHERE rowid = old.rowid;
END;
CREATE TRIGGER entities_note_fts_ad AFTER DELETE ON entities WHEN old.kind = 'note' BEGIN
  DELETE FROM entities_note_fts WHERE rowid = old.rowid;
END;
CREATE TRIGGER entities_task_fts_ad AFTER DELETE ON entities WHEN old.kind = 'task' BEGIN
  DELETE FROM entities_task_fts WHERE rowid = old.rowid;
END;
