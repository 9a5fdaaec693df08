import { ActionIcon } from '@mantine/core';
import { useCallback, useEffect, useRef, useState, useSyncExternalStore, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import {
  acceleratorParts,
  classifyRecorderKey,
  DEFAULT_HOTKEYS,
  displayAccelerator,
  effectiveAccelerator,
  heldModifiersPrompt,
  HOTKEY_ACTION_LABEL_KEYS,
  hotkeyFieldMessage,
  hotkeyPlatform,
  hotkeyPreferenceSettings,
  otherHotkeyAction,
  validateAccelerator,
  type HotkeyAction,
  type HotkeyModifier,
  type LocalValidation,
} from '../../domain/settings-screen';
import { usePlatformAdapter } from '../../platform/adapter';
import { useSetting } from '../../platform/settings';
import { Icon, tooltipProps } from '../../platform/theme';
import { IconButton } from '../kit/IconButton';
import { GLYPHS } from '../kit/icons';
import type { HotkeySettingFieldProps } from './HotkeySettingField';
import { pageHotkeyController } from './pageHotkeyController';
import { useHotkeyText } from './useHotkeyText';
import './shortcuts.css';

const logFailure = (action: HotkeyAction) => (err: unknown) => console.error(`[hotkey] ${action}: applying the global hotkeys failed`, err);

/**
 * The recorder of one system-wide shortcut. A click starts recording (both shortcuts are paused
 * meanwhile); the next combination is checked here, then tried with the host, and stored only
 * when the host registered it.
 */
export function HotkeyField({ action, label, leading, settingsItemId, editMode = false }: HotkeySettingFieldProps) {
  const { t } = useTranslation();
  const adapter = usePlatformAdapter();
  const controller = pageHotkeyController();
  const platform = hotkeyPlatform();
  const words = useHotkeyText();
  const other = otherHotkeyAction(action);
  const preference = useSetting(hotkeyPreferenceSettings[action]);
  const otherPreference = useSetting(hotkeyPreferenceSettings[other]);
  const state = useSyncExternalStore(controller.subscribe, controller.getSnapshot, controller.getSnapshot);
  const [recording, setRecording] = useState(false);
  const [held, setHeld] = useState<ReadonlySet<HotkeyModifier>>(new Set());
  const [validation, setValidation] = useState<LocalValidation | null>(null);
  const recordingRef = useRef(false);
  recordingRef.current = recording;

  const value = effectiveAccelerator(preference, action, platform);
  const otherValue = effectiveAccelerator(otherPreference, other, platform);
  const actionLabel = t(HOTKEY_ACTION_LABEL_KEYS[action]);
  const defaultAccelerator = DEFAULT_HOTKEYS[platform][action];

  // A field that goes away while recording must not leave the shortcuts paused.
  useEffect(
    () => () => {
      if (recordingRef.current) controller.applyPreferences(adapter).catch(logFailure(action));
    },
    [controller, adapter, action],
  );

  const leave = useCallback(() => {
    setRecording(false);
    setHeld(new Set());
  }, []);

  const start = () => {
    if (editMode || recording) return;
    controller.clearFailed(action);
    setValidation(null);
    setHeld(new Set());
    setRecording(true);
    controller.pause().catch(logFailure(action));
  };

  const onKey = (event: KeyboardEvent<HTMLDivElement>) => {
    if (!recording) {
      if (event.type === 'keydown' && (event.key === 'Enter' || event.key === ' ')) {
        event.preventDefault();
        start();
      }
      return;
    }
    event.preventDefault();
    event.stopPropagation();
    const result = classifyRecorderKey({
      type: event.type,
      key: event.key,
      code: event.code,
      ctrlKey: event.ctrlKey,
      altKey: event.altKey,
      shiftKey: event.shiftKey,
      metaKey: event.metaKey,
    });
    switch (result.kind) {
      case 'ignore':
        return;
      case 'pending':
        setHeld(result.modifiers);
        return;
      case 'cancel':
        leave();
        setValidation(null);
        controller.applyPreferences(adapter).catch(logFailure(action));
        return;
      case 'disable':
        leave();
        setValidation(null);
        controller.disable(adapter, action).catch(logFailure(action));
        return;
      case 'unsupported':
        setValidation({ reason: 'unsupportedKey' });
        return;
      case 'candidate': {
        const check = validateAccelerator(result.accelerator, otherValue);
        if (!check.ok) {
          setValidation({ reason: check.reason, accelerator: result.accelerator });
          return;
        }
        leave();
        setValidation(null);
        controller.commitRecorded(adapter, action, result.accelerator).catch(logFailure(action));
      }
    }
  };

  const onBlur = () => {
    if (!recording) return;
    leave();
    setValidation(null);
    controller.applyPreferences(adapter).catch(logFailure(action));
  };

  const onReset = () => {
    if (defaultAccelerator !== null && defaultAccelerator === otherValue) {
      setValidation({ reason: 'ownConflict', accelerator: defaultAccelerator });
      return;
    }
    setValidation(null);
    controller.resetToDefault(adapter, action).catch(logFailure(action));
  };

  const message = recording
    ? validation === null
      ? null
      : hotkeyFieldMessage({
          platform,
          value,
          otherLabel: t(HOTKEY_ACTION_LABEL_KEYS[other]),
          validation,
          failed: undefined,
          status: undefined,
        })
    : hotkeyFieldMessage({
        platform,
        value,
        otherLabel: t(HOTKEY_ACTION_LABEL_KEYS[other]),
        validation,
        failed: state.failed[action],
        status: state.statuses[action],
      });
  const errorText = message?.kind === 'error' ? words(message.parts) : null;
  const warningText = message?.kind === 'warning' ? words(message.parts) : null;
  const heldText = heldModifiersPrompt(held, platform);

  return (
    <div className="hotkeyField" data-hotkey-field={action}>
      {label !== null && <div className="hotkeySubLabel">{label}</div>}
      <div className="hotkeyRow" data-settings-item={settingsItemId}>
        {leading}
        <div
          className="hotkeyRecorder"
          role="button"
          tabIndex={editMode ? -1 : 0}
          aria-disabled={editMode || undefined}
          aria-label={t('settings.hotkeyFieldAria', { action: actionLabel })}
          data-hotkey-recorder=""
          data-recording={recording ? 'true' : undefined}
          data-invalid={errorText !== null || undefined}
          onClick={start}
          onKeyDown={onKey}
          onKeyUp={onKey}
          onBlur={onBlur}
        >
          {recording ? (
            <>
              <span className="hotkeyPrompt">{t('settings.hotkeyRecordPrompt')}</span>
              {heldText !== '' && <span className="hotkeyChip">{heldText}</span>}
            </>
          ) : value === null ? (
            <span className="hotkeyPrompt">{t('settings.hotkeyDisabled')}</span>
          ) : (
            acceleratorParts(value, platform).map((part, index) => (
              <span key={`${index}-${part}`} className="hotkeyChip">
                {part}
              </span>
            ))
          )}
        </div>
        {preference !== 'default' && (
          <IconButton
            label={t('settings.hotkeyReset', {
              shortcut: defaultAccelerator === null ? t('settings.hotkeyDisabled') : displayAccelerator(defaultAccelerator, platform),
            })}
            glyph={GLYPHS.undo}
            size="sm"
            iconSize="sm"
            disabled={editMode}
            onClick={onReset}
            testId={`hotkey-reset-${action}`}
          />
        )}
        {preference !== 'none' && (
          <IconButton
            label={t('settings.hotkeyDisable')}
            glyph={GLYPHS.block}
            size="sm"
            iconSize="sm"
            disabled={editMode}
            onClick={() => {
              setValidation(null);
              controller.disable(adapter, action).catch(logFailure(action));
            }}
            testId={`hotkey-disable-${action}`}
          />
        )}

        <ActionIcon
          {...tooltipProps(t('settings.hotkeyTooltip'))}
          variant="subtle"
          color="gray"
          size="sm"
          aria-label={t('settings.hotkeyTooltip')}
        >
          <Icon codePoint={GLYPHS.info} size="sm" />
        </ActionIcon>
      </div>
      {recording ? (
        <div className="hotkeyDescription">{t('settings.hotkeyRecordHint')}</div>
      ) : (
        warningText !== null && (
          <div className="hotkeyDescription hotkeyWarning" data-testid="hotkey-warning">
            {warningText}
          </div>
        )
      )}
      {errorText !== null && (
        <div className="hotkeyError" role="alert" data-testid="hotkey-error">
          {errorText}
        </div>
      )}
    </div>
  );
}
