// What the interface and the update agent say to each other over the message bus. Every body is
// a UTF-8 JSON object whose "src" names the sender.
#pragma once

#include "sdk/MsgClient.h"

// An endpoint is this base with a short id in its low word.
constexpr UINT kEndpointBase = 0xFF010000;
constexpr USHORT kUpdateAgentId = 1000;
constexpr UINT UPDATE_UI_ENDPOINT = kEndpointBase | 2;
constexpr UINT UPDATE_AGENT_ENDPOINT = kEndpointBase | kUpdateAgentId;

// To the agent.
constexpr UINT UPDMSG_BEGIN_UPDATE = 1;
constexpr UINT UPDMSG_POLICY_UPDATE = 38;

// From the agent.
constexpr UINT UPDMSG_UPDATE_BEGUN = 2;
constexpr UINT UPDMSG_UPDATE_FINISHED = 3;
constexpr UINT UPDMSG_MODULE_BEGUN = 4;
constexpr UINT UPDMSG_MODULE_FINISHED = 5;
constexpr UINT UPDMSG_HEARTBEAT = 39;

// The senders. The updater writes the strings "result", "module" (names between commas) and
// "detail"; the network agent writes an object "data" with the string "result".
constexpr char kSenderInterface[] = "Razidor.exe";
constexpr char kSenderUpdater[] = "QuilModularize.dll";
constexpr char kSenderNetAgent[] = "quilnetagent";

// The details of an update that could not run.
constexpr char kDetailAdminUnreachable[] = "connectAdminFail";
constexpr char kDetailInternetUnreachable[] = "connectInternetFail";
constexpr char kDetailPoliciesUpdating[] = "strategyUpdating";
