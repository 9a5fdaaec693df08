import { Checkbox, Modal, Text, UnstyledButton } from '@mantine/core';
import { useEffect, useState } from 'react';
import { FACET_KINDS, type FacetKind } from '../../domain/selection';
import { Icon } from '../../platform/theme';
import { PendingConfirmButtons } from '../selection/PendingConfirmButtons';
import { usePendingConfirm } from '../selection/usePendingConfirm';
import './places.css';

export interface ScopeTile {
  readonly entity: FacetKind;
  readonly glyph: number;
  readonly label: string;
  readonly count: number;
}

export interface PlaceScopeTilesProps {
  readonly opened: boolean;
  readonly onClose: () => void;
  readonly title: string;
  readonly body: string;
  readonly tiles: readonly ScopeTile[];
  readonly confirmLabel: (count: number) => string;
  readonly cancelLabel: string;
  readonly confirmColor: string;
  readonly failureText: string;
  /** Runs the action on the chosen kinds; the modal stays open with the failure text when it rejects. */
  readonly onConfirm: (selected: ReadonlySet<FacetKind>) => Promise<unknown>;
}

/**
 * A confirmation with one selectable tile per kind; the confirm label counts what the selected tiles
 * hold. From the confirm on, the tiles keep the counts they had then: the action (and the lists it
 * empties) must not turn them to 0 while the dialog is still on the screen.
 */
export function PlaceScopeTiles({
  opened,
  onClose,
  title,
  body,
  tiles: liveTiles,
  confirmLabel,
  cancelLabel,
  confirmColor,
  failureText,
  onConfirm,
}: PlaceScopeTilesProps) {
  const confirm = usePendingConfirm();
  const [selected, setSelected] = useState<ReadonlySet<FacetKind>>(new Set(FACET_KINDS));
  const [confirmedTiles, setConfirmedTiles] = useState<readonly ScopeTile[] | null>(null);
  // Every tile starts selected, with live counts, each time the modal opens.
  const { reset } = confirm;
  useEffect(() => {
    if (!opened) return;
    setSelected(new Set(FACET_KINDS));
    setConfirmedTiles(null);
    reset();
  }, [opened, reset]);
  const tiles = confirmedTiles ?? liveTiles;

  const chosen = tiles.filter((tile) => tile.count > 0 && selected.has(tile.entity));
  const sum = chosen.reduce((n, tile) => n + tile.count, 0);
  const toggle = (kind: FacetKind) =>
    setSelected((current) => {
      const next = new Set(current);
      if (next.has(kind)) next.delete(kind);
      else next.add(kind);
      return next;
    });
  const close = () => {
    if (!confirm.pending) onClose();
  };

  return (
    <Modal
      opened={opened}
      onClose={close}
      title={title}
      closeOnEscape={!confirm.pending}
      closeOnClickOutside={!confirm.pending}
      withCloseButton={!confirm.pending}
      data-place-scope-tiles=""
    >
      <Text size="sm" mb="md">
        {body}
      </Text>
      <div className="scopeTiles">
        {tiles.map((tile) => {
          const disabled = tile.count === 0;
          const checked = !disabled && selected.has(tile.entity);
          return (
            <UnstyledButton
              key={tile.entity}
              className="scopeTile"
              role="checkbox"
              aria-checked={checked}
              aria-disabled={disabled || undefined}
              aria-label={`${tile.label}: ${tile.count}`}
              disabled={disabled || confirm.pending}
              data-place-scope-tile={tile.entity}
              data-checked={checked || undefined}
              onClick={() => toggle(tile.entity)}
            >
              <Checkbox checked={checked} readOnly tabIndex={-1} aria-hidden="true" size="xs" className="scopeTileCheck" />
              <Icon codePoint={tile.glyph} size="lg" />
              <span className="scopeTileCount">{tile.count}</span>
              <span className="scopeTileLabel">{tile.label}</span>
            </UnstyledButton>
          );
        })}
      </div>
      <PendingConfirmButtons
        state={confirm}
        failureText={failureText}
        cancelLabel={cancelLabel}
        confirmLabel={confirmLabel(sum)}
        confirmColor={confirmColor}
        confirmDisabled={sum === 0}
        onCancel={close}
        onConfirm={() => {
          if (confirm.pending) return;
          setConfirmedTiles(tiles);
          confirm.run(() => onConfirm(new Set(chosen.map((tile) => tile.entity))), onClose);
        }}
      />
    </Modal>
  );
}
