CREATE TABLE meta (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
INSERT INTO meta (key, value) VALUES ('local_seq_counter', '0');
INSERT INTO meta (key, value) VALUES ('schema_version', '1');
CREATE TABLE notes (
  id TEXT PRIMARY KEY,
  title TEXT,
  content TEXT NOT NULL DEFAULT '',
  content_type TEXT NOT NULL DEFAULT 'text',
  color TEXT NOT NULL DEFAULT 'default',
  is_pinned INTEGER NOT NULL DEFAULT 0,
  is_archived INTEGER NOT NULL DEFAULT 0,
  is_deleted INTEGER NOT NULL DEFAULT 0,
  deleted_at INTEGER,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  device_id TEXT NOT NULL,
  local_seq INTEGER NOT NULL,
  is_conflict_copy INTEGER NOT NULL DEFAULT 0,
  conflict_of_note_id TEXT,
  position INTEGER NOT NULL DEFAULT 0,
  ext TEXT NOT NULL DEFAULT '{}',
  FOREIGN KEY (conflict_of_note_id) REFERENCES notes (id),
  CONSTRAINT notes_trash_pair CHECK ((is_deleted = 0 AND deleted_at IS NULL) OR (is_deleted = 1 AND deleted_at IS NOT NULL))
);
CREATE INDEX idx_notes_is_archived ON notes (is_archived);
CREATE INDEX idx_notes_is_deleted ON notes (is_deleted) WHERE is_deleted = 1;
CREATE INDEX idx_notes_title ON notes (title, updated_at DESC, id DESC);
CREATE INDEX idx_notes_color ON notes (color);
CREATE TABLE tasks (
  id TEXT PRIMARY KEY,
  note_id TEXT,
  text TEXT NOT NULL DEFAULT '',
  color TEXT NOT NULL DEFAULT 'default',
  is_done INTEGER NOT NULL DEFAULT 0,
  is_pinned INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  device_id TEXT NOT NULL,
  local_seq INTEGER NOT NULL,
  is_deleted INTEGER NOT NULL DEFAULT 0,
  deleted_at INTEGER,
  position INTEGER NOT NULL DEFAULT 0,
  ext TEXT NOT NULL DEFAULT '{}',
  FOREIGN KEY (note_id) REFERENCES notes (id) ON DELETE SET NULL,
  CONSTRAINT tasks_trash_pair CHECK ((is_deleted = 0 AND deleted_at IS NULL) OR (is_deleted = 1 AND deleted_at IS NOT NULL))
);
CREATE INDEX idx_tasks_note_id ON tasks (note_id, is_deleted);
CREATE INDEX idx_tasks_pinned ON tasks (is_pinned) WHERE is_deleted = 0;
CREATE INDEX idx_tasks_position ON tasks (position) WHERE is_pinned = 1 AND is_deleted = 0;
CREATE INDEX idx_tasks_is_done ON tasks (is_done) WHERE is_deleted = 0;
CREATE INDEX idx_tasks_color ON tasks (color);
CREATE TABLE tags (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  device_id TEXT NOT NULL,
  local_seq INTEGER NOT NULL,
  is_deleted INTEGER NOT NULL DEFAULT 0,
  deleted_at INTEGER,
  is_pinned INTEGER NOT NULL DEFAULT 0,
  position INTEGER,
  ext TEXT NOT NULL DEFAULT '{}',
  CONSTRAINT tags_trash_pair CHECK ((is_deleted = 0 AND deleted_at IS NULL) OR (is_deleted = 1 AND deleted_at IS NOT NULL))
);
CREATE UNIQUE INDEX idx_tags_name_active ON tags (name) WHERE is_deleted = 0;
CREATE INDEX idx_tags_pinned ON tags (is_pinned, position) WHERE is_deleted = 0;
CREATE TABLE note_tags (
  note_id TEXT NOT NULL,
  tag_id TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  device_id TEXT NOT NULL,
  local_seq INTEGER NOT NULL,
  is_deleted INTEGER NOT NULL DEFAULT 0,
  deleted_at INTEGER,
  ext TEXT NOT NULL DEFAULT '{}',
  PRIMARY KEY (note_id, tag_id),
  FOREIGN KEY (note_id) REFERENCES notes (id) ON DELETE CASCADE,
  FOREIGN KEY (tag_id) REFERENCES tags (id) ON DELETE CASCADE,
  CONSTRAINT note_tags_trash_pair CHECK ((is_deleted = 0 AND deleted_at IS NULL) OR (is_deleted = 1 AND deleted_at IS NOT NULL))
);
CREATE INDEX idx_note_tags_tag_id ON note_tags (tag_id);
CREATE TABLE sync_state (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  server_url TEXT,
  last_received_seq INTEGER NOT NULL DEFAULT 0,
  last_synced_at INTEGER,
  last_error TEXT
);
CREATE VIRTUAL TABLE notes_fts USING fts5 (note_id UNINDEXED, title, content, tokenize = 'trigram');
CREATE TRIGGER notes_fts_ad AFTER DELETE ON notes BEGIN
  DELETE FROM notes_fts WHERE rowid = old.rowid;
END;
CREATE TABLE note_links (
  source_note_id TEXT NOT NULL,
  target_note_id TEXT,
  target_title_raw TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  FOREIGN KEY (source_note_id) REFERENCES notes (id) ON DELETE CASCADE,
  FOREIGN KEY (target_note_id) REFERENCES notes (id) ON DELETE CASCADE
);
CREATE INDEX idx_note_links_source ON note_links (source_note_id);
CREATE INDEX idx_note_links_target ON note_links (target_note_id);
CREATE INDEX idx_note_links_title_raw ON note_links (target_title_raw);
CREATE TABLE saved_filters (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  query_text TEXT,
  has_attachments INTEGER,
  scope TEXT NOT NULL DEFAULT 'notes',
  sort_by TEXT NOT NULL DEFAULT 'updated_at',
  sort_direction TEXT NOT NULL DEFAULT 'desc',
  exact_match INTEGER NOT NULL DEFAULT 0,
  title_only INTEGER NOT NULL DEFAULT 0,
  tag_match TEXT NOT NULL DEFAULT 'any',
  color_match TEXT NOT NULL DEFAULT 'any',
  date_field TEXT,
  date_range_from INTEGER,
  date_range_to INTEGER,
  date_range_preset TEXT,
  group_by TEXT,
  include_archive INTEGER NOT NULL DEFAULT 0,
  is_pinned INTEGER NOT NULL DEFAULT 0,
  position INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  device_id TEXT NOT NULL,
  local_seq INTEGER NOT NULL,
  is_deleted INTEGER NOT NULL DEFAULT 0,
  deleted_at INTEGER,
  ext TEXT NOT NULL DEFAULT '{}',
  CONSTRAINT saved_filters_trash_pair CHECK ((is_deleted = 0 AND deleted_at IS NULL) OR (is_deleted = 1 AND deleted_at IS NOT NULL))
);
CREATE INDEX idx_saved_filters_pinned ON saved_filters (is_pinned, position) WHERE is_deleted = 0;
CREATE TABLE saved_filter_tags (
  filter_id TEXT NOT NULL,
  tag_id TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  device_id TEXT NOT NULL,
  local_seq INTEGER NOT NULL,
  is_deleted INTEGER NOT NULL DEFAULT 0,
  deleted_at INTEGER,
  ext TEXT NOT NULL DEFAULT '{}',
  PRIMARY KEY (filter_id, tag_id),
  FOREIGN KEY (filter_id) REFERENCES saved_filters (id) ON DELETE CASCADE,
  FOREIGN KEY (tag_id) REFERENCES tags (id) ON DELETE CASCADE,
  CONSTRAINT saved_filter_tags_trash_pair CHECK ((is_deleted = 0 AND deleted_at IS NULL) OR (is_deleted = 1 AND deleted_at IS NOT NULL))
);
CREATE TABLE saved_filter_colors (
  filter_id TEXT NOT NULL,
  color TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  device_id TEXT NOT NULL,
  local_seq INTEGER NOT NULL,
  is_deleted INTEGER NOT NULL DEFAULT 0,
  deleted_at INTEGER,
  ext TEXT NOT NULL DEFAULT '{}',
  PRIMARY KEY (filter_id, color),
  FOREIGN KEY (filter_id) REFERENCES saved_filters (id) ON DELETE CASCADE,
  CONSTRAINT saved_filter_colors_trash_pair CHECK ((is_deleted = 0 AND deleted_at IS NULL) OR (is_deleted = 1 AND deleted_at IS NOT NULL))
);
CREATE TABLE pinned_colors (
  color TEXT NOT NULL,
  position INTEGER NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  device_id TEXT NOT NULL,
  local_seq INTEGER NOT NULL,
  is_deleted INTEGER NOT NULL DEFAULT 0,
  deleted_at INTEGER,
  ext TEXT NOT NULL DEFAULT '{}',
  PRIMARY KEY (color),
  CONSTRAINT pinned_colors_trash_pair CHECK ((is_deleted = 0 AND deleted_at IS NULL) OR (is_deleted = 1 AND deleted_at IS NOT NULL))
);
CREATE INDEX idx_pinned_colors_position ON pinned_colors (position) WHERE is_deleted = 0;
CREATE TABLE color_names (
  color TEXT PRIMARY KEY,
  display_name TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  device_id TEXT NOT NULL,
  local_seq INTEGER NOT NULL,
  is_deleted INTEGER NOT NULL DEFAULT 0,
  deleted_at INTEGER,
  ext TEXT NOT NULL DEFAULT '{}',
  CONSTRAINT color_names_trash_pair CHECK ((is_deleted = 0 AND deleted_at IS NULL) OR (is_deleted = 1 AND deleted_at IS NOT NULL))
);
CREATE TABLE drawings (
  id TEXT PRIMARY KEY,
  title TEXT,
  is_screenshot INTEGER NOT NULL DEFAULT 0,
  backdrop_path TEXT,
  background TEXT NOT NULL DEFAULT 'default',
  width INTEGER NOT NULL,
  height INTEGER NOT NULL,
  scale_json TEXT,
  note_id TEXT,
  is_pinned INTEGER NOT NULL DEFAULT 0,
  is_archived INTEGER NOT NULL DEFAULT 0,
  is_deleted INTEGER NOT NULL DEFAULT 0,
  deleted_at INTEGER,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  device_id TEXT NOT NULL,
  local_seq INTEGER NOT NULL,
  is_conflict_copy INTEGER NOT NULL DEFAULT 0,
  conflict_of_drawing_id TEXT,
  position INTEGER NOT NULL DEFAULT 0,
  color TEXT NOT NULL DEFAULT 'default',
  origin TEXT NOT NULL DEFAULT 'blank',
  ext TEXT NOT NULL DEFAULT '{}',
  FOREIGN KEY (note_id) REFERENCES notes (id) ON DELETE SET NULL,
  FOREIGN KEY (conflict_of_drawing_id) REFERENCES drawings (id),
  CONSTRAINT drawings_trash_pair CHECK ((is_deleted = 0 AND deleted_at IS NULL) OR (is_deleted = 1 AND deleted_at IS NOT NULL))
);
CREATE INDEX idx_drawings_is_deleted ON drawings (is_deleted) WHERE is_deleted = 1;
CREATE INDEX idx_drawings_is_screenshot ON drawings (is_screenshot, is_deleted);
CREATE INDEX idx_drawings_note_id ON drawings (note_id, is_deleted);
CREATE INDEX idx_drawings_updated ON drawings (updated_at DESC, id DESC);
CREATE INDEX idx_drawings_color ON drawings (color);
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
  FOREIGN KEY (drawing_id) REFERENCES drawings (id) ON DELETE CASCADE,
  CONSTRAINT drawing_annotations_trash_pair CHECK ((is_deleted = 0 AND deleted_at IS NULL) OR (is_deleted = 1 AND deleted_at IS NOT NULL))
);
CREATE INDEX idx_drawing_annotations_drawing ON drawing_annotations (drawing_id, z) WHERE is_deleted = 0;
CREATE VIRTUAL TABLE drawing_annotations_fts USING fts5 (annotation_id UNINDEXED, drawing_id UNINDEXED, text, tokenize = 'trigram');
CREATE TRIGGER drawing_annotations_fts_ad AFTER DELETE ON drawing_annotations BEGIN
  DELETE FROM drawing_annotations_fts WHERE rowid = old.rowid;
END;
CREATE TABLE drawing_tags (
  drawing_id TEXT NOT NULL,
  tag_id TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  device_id TEXT NOT NULL,
  local_seq INTEGER NOT NULL,
  is_deleted INTEGER NOT NULL DEFAULT 0,
  deleted_at INTEGER,
  ext TEXT NOT NULL DEFAULT '{}',
  PRIMARY KEY (drawing_id, tag_id),
  FOREIGN KEY (drawing_id) REFERENCES drawings (id) ON DELETE CASCADE,
  FOREIGN KEY (tag_id) REFERENCES tags (id) ON DELETE CASCADE,
  CONSTRAINT drawing_tags_trash_pair CHECK ((is_deleted = 0 AND deleted_at IS NULL) OR (is_deleted = 1 AND deleted_at IS NOT NULL))
);
CREATE INDEX idx_drawing_tags_tag_id ON drawing_tags (tag_id);
CREATE TABLE task_tags (
  task_id TEXT NOT NULL,
  tag_id TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  device_id TEXT NOT NULL,
  local_seq INTEGER NOT NULL,
  is_deleted INTEGER NOT NULL DEFAULT 0,
  deleted_at INTEGER,
  ext TEXT NOT NULL DEFAULT '{}',
  PRIMARY KEY (task_id, tag_id),
  FOREIGN KEY (task_id) REFERENCES tasks (id) ON DELETE CASCADE,
  FOREIGN KEY (tag_id) REFERENCES tags (id) ON DELETE CASCADE,
  CONSTRAINT task_tags_trash_pair CHECK ((is_deleted = 0 AND deleted_at IS NULL) OR (is_deleted = 1 AND deleted_at IS NOT NULL))
);
CREATE INDEX idx_task_tags_tag_id ON task_tags (tag_id);
CREATE VIRTUAL TABLE tasks_fts USING fts5 (task_id UNINDEXED, text, tokenize = 'trigram');
CREATE TRIGGER tasks_fts_ad AFTER DELETE ON tasks BEGIN
  DELETE FROM tasks_fts WHERE rowid = old.rowid;
END;
